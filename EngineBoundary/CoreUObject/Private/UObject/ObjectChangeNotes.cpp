/*
 * Defines FObjectChangeNotes' static members: no function set, serial at zero.
 */
#include "UObject/ObjectChangeNotes.h"

FObjectChangeNotes::FChangedFunction FObjectChangeNotes::ChangedFunction = nullptr;
uint64 FObjectChangeNotes::StructureSerial = 0;
