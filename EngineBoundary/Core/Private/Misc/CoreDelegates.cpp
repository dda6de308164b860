/*
 * Gives the static end-of-frame delegate its storage.
 */
#include "Misc/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnEndFrame;
