/*
 * Defines the static change callbacks, both unset at start, and the zeroed structure serial.
 */
#include "UObject/ObjectChangeNotes.h"

FObjectChangeNotes::FChangedFunction FObjectChangeNotes::ChangedFunction = nullptr;
FObjectChangeNotes::FChangedFunction FObjectChangeNotes::StructureChangedFunction = nullptr;
uint64 FObjectChangeNotes::StructureSerial = 0;
