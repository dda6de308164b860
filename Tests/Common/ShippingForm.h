// What a test of a log line or an on-screen message does in Shipping, which shows neither.
#pragma once

#include "CoreMinimal.h"

#include <gtest/gtest.h>

/**
 * Ends a test whose subject is a log line or an on-screen message when the build is Shipping, saying what Shipping
 * shows instead; EngineTest.ShippingShowsNoOnScreenMessage and CoreLog.ShippingWritesOnlyFatalLines test that form.
 */
#define SKIP_IN_SHIPPING(WhatShippingShows)                                                                            \
	if (UE_BUILD_SHIPPING)                                                                                             \
	GTEST_SKIP() << "Shipping: " << (WhatShippingShows)
