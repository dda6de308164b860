/*
 * Delivers log lines to registered devices and, unless switched off, to stderr. AddDevice returns
 * the id that RemoveDevice takes, and Serialize sends each line to the devices registered at that
 * moment.
 */
#include "Logging/LogMacros.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace
{
	struct FLogDevices
	{
		// Guards Devices and NextId; the echo flag is atomic and is read outside the lock.
		std::mutex Mutex;
		std::vector<std::pair<int32, FLogOutput::FDevice>> Devices;
		int32 NextId = 1;
		std::atomic<bool> bEchoToStderr{true};

		static FLogDevices& Get()
		{
			static FLogDevices* Instance = new FLogDevices();
			return *Instance;
		}
	};

	const char* VerbosityName(ELogVerbosity::Type Verbosity)
	{
		switch (Verbosity)
		{
			case ELogVerbosity::Fatal:
				return "Fatal";
			case ELogVerbosity::Error:
				return "Error";
			case ELogVerbosity::Warning:
				return "Warning";
			case ELogVerbosity::Display:
				return "Display";
			case ELogVerbosity::Verbose:
				return "Verbose";
			case ELogVerbosity::VeryVerbose:
				return "VeryVerbose";
			// Levels without a name print no level part: "LogTemp: text" instead of "LogTemp:
			// Warning: text".
			default:
				return nullptr;
		}
	}
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity)
    : CategoryName(InName), Verbosity_Current(InDefaultVerbosity)
{
}

int32 FLogOutput::AddDevice(FDevice Device)
{
	FLogDevices& Devices = FLogDevices::Get();
	std::lock_guard<std::mutex> Lock(Devices.Mutex);
	// Ids count upwards and are not handed out again after removal, so a stale id cannot remove a
	// newer device.
	const int32 Id = Devices.NextId++;
	Devices.Devices.emplace_back(Id, std::move(Device));
	return Id;
}

void FLogOutput::RemoveDevice(int32 Id)
{
	FLogDevices& Devices = FLogDevices::Get();
	std::lock_guard<std::mutex> Lock(Devices.Mutex);
	for (auto It = Devices.Devices.begin(); It != Devices.Devices.end(); ++It)
	{
		if (It->first == Id)
		{
			Devices.Devices.erase(It);
			return;
		}
	}
}

void FLogOutput::SetEchoToStderr(bool bEcho)
{
	FLogDevices::Get().bEchoToStderr = bEcho;
}

void FLogOutput::Serialize(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	FLogDevices& Devices = FLogDevices::Get();
	const FLogLine Line{Category.GetCategoryName(), Verbosity, Message};
	// Devices are copied under the lock and called after it is released, so a device may log, add
	// or remove devices without deadlock. A device removed meanwhile by another thread can still
	// receive this line.
	std::vector<FDevice> Snapshot;
	{
		std::lock_guard<std::mutex> Lock(Devices.Mutex);
		for (const auto& Entry : Devices.Devices)
		{
			Snapshot.push_back(Entry.second);
		}
	}
	if (Devices.bEchoToStderr)
	{
		const char* Level = VerbosityName(Verbosity);
		std::fprintf(stderr, "%s: %s%s%s\n", Category.GetCategoryName().ToString().ToUtf8().c_str(), Level ? Level : "",
		    Level ? ": " : "", Message.ToUtf8().c_str());
	}
	for (const FDevice& Device : Snapshot)
	{
		Device(Line);
	}
}
