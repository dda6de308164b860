/*
 * Log lines are recorded through a callback registered with FLogOutput and searched afterwards.
 * One single line must hold all the parts; parts spread over two lines do not match.
 */
#include "LogCapture.h"

#include <sstream>

namespace
{
	bool HoldsAll(const FLogLine& Line, std::initializer_list<FString> Parts)
	{
		for (const FString& Part : Parts)
		{
			if (!Line.Message.Contains(Part, ESearchCase::CaseSensitive))
			{
				return false;
			}
		}
		return true;
	}
}

FLogCapture::FLogCapture()
{
	// The callback keeps a pointer to this object, so the destructor has to remove the device.
	DeviceId = FLogOutput::AddDevice([this](const FLogLine& Line) { Lines.Add(Line); });
}

FLogCapture::~FLogCapture()
{
	FLogOutput::RemoveDevice(DeviceId);
}

bool FLogCapture::Has(std::initializer_list<FString> Parts) const
{
	return Lines.ContainsByPredicate([Parts](const FLogLine& Line) { return HoldsAll(Line, Parts); });
}

bool FLogCapture::Has(const char* Category, ELogVerbosity::Type Verbosity, std::initializer_list<FString> Parts) const
{
	const FName CategoryName(Category);
	// Verbosity numbers grow with detail, so <= also accepts an Error when Warning is asked for.
	return Lines.ContainsByPredicate([&](const FLogLine& Line)
	    { return Line.Category == CategoryName && Line.Verbosity <= Verbosity && HoldsAll(Line, Parts); });
}

std::string FLogCapture::Text() const
{
	std::ostringstream Out;
	for (const FLogLine& Line : Lines)
	{
		Out << "\n  " << Line.Category.ToString().ToUtf8() << ": " << Line.Message.ToUtf8();
	}
	return Out.str();
}
