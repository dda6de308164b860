// FTimespan: a signed count of 100-nanosecond ticks.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace ETimespan
{
	// One tick is the smallest step a span can hold; the constants below are whole numbers of
	// ticks, so integer division by them splits a span into units without rounding error.
	static constexpr int64 NanosecondsPerTick = 100;
	static constexpr int64 TicksPerMicrosecond = 10;
	static constexpr int64 TicksPerMillisecond = 10000;
	static constexpr int64 TicksPerSecond = 10000000;
	static constexpr int64 TicksPerMinute = 600000000;
	static constexpr int64 TicksPerHour = 36000000000;
	static constexpr int64 TicksPerDay = 864000000000;
	static constexpr int64 TicksPerWeek = 6048000000000;
	static constexpr int64 MaxTicks = 9223372036854775807;
	// Written as a subtraction because 9223372036854775808 does not fit in int64, and the minus
	// sign would be applied only after the literal is read.
	static constexpr int64 MinTicks = -9223372036854775807 - 1;
}

struct CORE_API FTimespan
{
	FTimespan() = default;
	// Not explicit, so a bare int64 converts silently and counts as ticks: FTimespan(int64(5)) is
	// 500 nanoseconds, not 5 seconds.
	FTimespan(int64 InTicks) : Ticks(InTicks) {}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds) { Assign(0, Hours, Minutes, Seconds, 0); }
	// The number of arguments decides what the first one means: hours with three, days with four
	// or five.
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds) { Assign(Days, Hours, Minutes, Seconds, 0); }
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
	{
		Assign(Days, Hours, Minutes, Seconds, FractionNano);
	}

	int64 GetTicks() const { return Ticks; }
	// Division truncates towards zero, so a span of minus 36 hours gives -1 day.
	int32 GetDays() const { return (int32)(Ticks / ETimespan::TicksPerDay); }
	// This and the next getters return one part of the span, not its total: 25 h 30 min gives 1
	// day, 1 hour and 30 minutes. Parts of a negative span are negative too, so minus 90 minutes
	// gives -1 hour and -30 minutes.
	int32 GetHours() const { return (int32)((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return (int32)((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return (int32)((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetFractionNano() const
	{
		// The remainder is at most 9999999 ticks, so the result stays within 999999900 and fits
		// int32.
		return (int32)((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
	}
	// The GetTotal getters express the whole span in one unit, fraction included: for 90 seconds
	// GetTotalMinutes gives 1.5 where GetMinutes gives 1.
	double GetTotalDays() const { return (double)Ticks / ETimespan::TicksPerDay; }
	double GetTotalHours() const { return (double)Ticks / ETimespan::TicksPerHour; }
	double GetTotalMinutes() const { return (double)Ticks / ETimespan::TicksPerMinute; }
	double GetTotalSeconds() const { return (double)Ticks / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return (double)Ticks / ETimespan::TicksPerMillisecond; }
	bool IsZero() const { return Ticks == 0; }
	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	/** "[-][d.]hh:mm:ss.fff" */
	FString ToString() const;

	static FTimespan FromSeconds(double Seconds);
	static FTimespan FromMilliseconds(double Milliseconds);
	static FTimespan FromMinutes(double Minutes);
	static FTimespan FromHours(double Hours);
	static FTimespan Zero() { return FTimespan(0); }
	static FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }

	FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FTimespan operator-() const { return FTimespan(-Ticks); }
	// Goes through double and truncates towards zero. Beyond 2^53 ticks, roughly 28 years, a
	// double cannot hold every tick count, so even multiplying by 1.0 may change the last digits.
	FTimespan operator*(double Scalar) const { return FTimespan((int64)((double)Ticks * Scalar)); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }
	bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }

private:
	void Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);
	// The whole state of a span; days, hours and the other parts are worked out from it on demand,
	// and comparisons use it directly.
	int64 Ticks = 0;
};
