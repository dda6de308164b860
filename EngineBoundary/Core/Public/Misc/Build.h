// The build configuration: exactly one of UE_BUILD_DEBUGGAME, UE_BUILD_DEVELOPMENT and UE_BUILD_SHIPPING is 1, as the
// build defines it, and what each configuration keeps.
#pragma once

#ifndef UE_BUILD_DEBUGGAME
#define UE_BUILD_DEBUGGAME 0
#endif
#ifndef UE_BUILD_DEVELOPMENT
#define UE_BUILD_DEVELOPMENT 0
#endif
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif
#define UE_BUILD_TEST 0

#if UE_BUILD_DEBUGGAME + UE_BUILD_DEVELOPMENT + UE_BUILD_SHIPPING != 1
#error "Exactly one of UE_BUILD_DEBUGGAME, UE_BUILD_DEVELOPMENT and UE_BUILD_SHIPPING must be 1"
#endif

// Shipping writes no log line but a Fatal one, and shows no on-screen debug message.
#define NO_LOGGING UE_BUILD_SHIPPING
