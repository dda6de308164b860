/*
 * Builds time spans, held as a count of ticks, from whole parts or fractional units, and formats
 * them as text.
 */
#include "Misc/Timespan.h"

#include <cmath>

void FTimespan::Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
{
	// Parts are simply summed, so they may be negative or exceed their usual range: 1 hour and -30
	// minutes make 30 minutes. Nanoseconds short of a full tick are dropped.
	const int64 TotalTicks = ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours +
	                         ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds +
	                         FractionNano / ETimespan::NanosecondsPerTick;
	Ticks = TotalTicks;
}

FTimespan FTimespan::FromSeconds(double Seconds)
{
	// Rounds to the nearest tick, where a plain cast would cut towards zero.
	return FTimespan((int64)std::llround(Seconds * ETimespan::TicksPerSecond));
}

FTimespan FTimespan::FromMilliseconds(double Milliseconds)
{
	return FTimespan((int64)std::llround(Milliseconds * ETimespan::TicksPerMillisecond));
}

FTimespan FTimespan::FromMinutes(double Minutes)
{
	return FTimespan((int64)std::llround(Minutes * ETimespan::TicksPerMinute));
}

FTimespan FTimespan::FromHours(double Hours)
{
	return FTimespan((int64)std::llround(Hours * ETimespan::TicksPerHour));
}

FString FTimespan::ToString() const
{
	// Fields come from the absolute span, so the sign appears once, in front. One day, 2:03:04 and
	// 5 ms prints "+1.02:03:04.005"; without full days that part is left out.
	const FTimespan Absolute = GetDuration();
	FString Result = Ticks < 0 ? TEXT("-") : TEXT("+");
	if (Absolute.GetDays() > 0)
	{
		Result += FString::Printf(TEXT("%d."), Absolute.GetDays());
	}
	Result += FString::Printf(TEXT("%02d:%02d:%02d.%03d"), Absolute.GetHours(), Absolute.GetMinutes(),
	    Absolute.GetSeconds(), Absolute.GetFractionNano() / 1000000);
	return Result;
}
