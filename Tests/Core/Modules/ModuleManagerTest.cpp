/*
 * Loads real shared libraries through the module manager to check a module's whole life, a failed
 * allocation, and the error text when loading fails. The test module counts its startups,
 * shutdowns and destructions in exported variables, which the first test reads through a library
 * handle of its own.
 */
#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#ifndef COURSEREEL_TEST_MODULE_PATH
#error "The build names the test module library"
#endif

TEST(FModuleManager, LoadsStartsShutsDownAndDestroysAModule)
{
	FString Error;
	const int64 AllocationsBefore = FMemory::GetLiveAllocationCount();
	IModuleInterface* Module =
	    FModuleManager::Get().LoadModuleFromLibrary(TEXT("CoreTestModule"), TEXT(COURSEREEL_TEST_MODULE_PATH), Error);
	ASSERT_NE(nullptr, Module) << Error.ToUtf8();
	EXPECT_GT(FMemory::GetLiveAllocationCount(), AllocationsBefore) << "the module object comes from FMemory";
	// RTLD_NOLOAD succeeds only if the library is already loaded, which shows that the manager
	// loaded this very file. The extra handle also keeps the library mapped after UnloadModule, so
	// the counters can still be read.
	void* Library = dlopen(COURSEREEL_TEST_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(nullptr, Library);
	const int32* Startups = (const int32*)dlsym(Library, "GTestModuleStartups");
	const int32* Shutdowns = (const int32*)dlsym(Library, "GTestModuleShutdowns");
	const int32* Destructions = (const int32*)dlsym(Library, "GTestModuleDestructions");
	EXPECT_EQ(1, *Startups);
	EXPECT_FALSE(Module->IsGameModule());
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("CoreTestModule")));
	EXPECT_EQ(1, *Shutdowns);
	EXPECT_EQ(1, *Destructions);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("CoreTestModule")));
	dlclose(Library);
}

TEST(FModuleManager, InitializeModuleReturnsNullWhenTheAllocationFails)
{
	void* Library = dlopen(COURSEREEL_TEST_MODULE_PATH, RTLD_NOW);
	ASSERT_NE(nullptr, Library);
	FInitializeModuleFunctionPtr Initialize = (FInitializeModuleFunctionPtr)dlsym(Library, "InitializeModule");
	ASSERT_NE(nullptr, Initialize);
	// Failure is switched on for this one call only, so that the library lookup before it and the
	// check after it can allocate.
	FMemory::SetFailAllocationsForTest(true);
	IModuleInterface* Module = Initialize();
	FMemory::SetFailAllocationsForTest(false);
	EXPECT_EQ(nullptr, Module);
	dlclose(Library);
}

TEST(FModuleManager, ReportsAMissingLibraryOrEntryPointNamingTheFile)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Expected;
	} Cases[] = {
	    {TEXT("/nonexistent/libUE4Editor-Missing.so"), TEXT("/nonexistent/libUE4Editor-Missing.so")},
	    {TEXT(COURSEREEL_NO_ENTRY_POINT_PATH), TEXT("has no InitializeModule entry point")},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_EQ(nullptr, FModuleManager::Get().LoadModuleFromLibrary(TEXT("Broken"), Case.Path, Error));
		EXPECT_TRUE(Error.Contains(Case.Path)) << Error.ToUtf8();
		EXPECT_TRUE(Error.Contains(Case.Expected)) << Error.ToUtf8();
	}
}
