// Boundary only, for the host's trace: which objects may have changed since someone last looked, and
// whether what hangs together (panels' children, the viewport's widgets, living objects) has. A watcher
// then looks at those objects instead of every object on screen. Game code has no use for it.
#pragma once

#include "CoreTypes.h"

class UObject;

class COREUOBJECT_API FObjectChangeNotes
{
public:
	using FChangedFunction = void (*)(const UObject* Object);

	/** Object's reflected state may have been written: by a setter, by its own code, by input, by an animation. */
	static void NoteChanged(const UObject* Object)
	{
		if (ChangedFunction && Object)
		{
			ChangedFunction(Object);
		}
	}

	/**
	 * Objects came or went, or were put together differently (a panel's children, the viewport's widgets). Where
	 * is the object whose parts changed (the panel, the user widget, the widget added to the viewport); null when
	 * it could be anything (a collection, names let go).
	 */
	static void NoteStructureChanged(const UObject* Where = nullptr)
	{
		++StructureSerial;
		if (StructureChangedFunction)
		{
			StructureChangedFunction(Where);
		}
	}

	/** Counts NoteStructureChanged calls: a watcher compares it with the one it last saw. */
	static uint64 GetStructureSerial() { return StructureSerial; }

	/** One watcher at a time; null stops the notes. */
	static void SetChangedFunction(FChangedFunction InFunction) { ChangedFunction = InFunction; }
	/** Where each structure change happened, for the same watcher; null stops those notes. */
	static void SetStructureChangedFunction(FChangedFunction InFunction) { StructureChangedFunction = InFunction; }

private:
	static FChangedFunction ChangedFunction;
	static FChangedFunction StructureChangedFunction;
	static uint64 StructureSerial;
};
