// The module as the engine loads it: the library file, its entry point, the module object and the
// classes it hands to deferred registration.
#include "Coursereel.h"
#include "CoursereelTestSupport.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

#include <dlfcn.h>

namespace
{
	// Takes one shared library through load, symbol lookup, allocation and unload, then through
	// the building of its classes. One test goes through the module manager, two fetch exported
	// symbols with dlsym from the library already in the process, and the last reads the class
	// records and then builds from them. They share process-wide state: the module manager, the
	// engine allocator's counter and the record list.
	const TCHAR* const PluginLibrary = TEXT(COURSEREEL_PLUGIN_LIBRARY);
}

TEST(CoursereelModule, LoadsFromItsLibraryFileAndStartsUp)
{
	FString Error;
	IModuleInterface* Module = FModuleManager::Get().LoadModuleFromLibrary(TEXT("Coursereel"), PluginLibrary, Error);
	ASSERT_NE(Module, nullptr) << Error.ToUtf8();
	EXPECT_NE(dynamic_cast<FCoursereelModule*>(Module), nullptr);
	EXPECT_EQ(FModuleManager::Get().GetModule(TEXT("Coursereel")), Module);

	// The interface's defaults stand: the module overrides only its start-up and shut-down.
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(Module->SupportsAutomaticShutdown());
	EXPECT_FALSE(Module->IsGameModule());

	// Loading processed the classes the library registered, in the script package.
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/Coursereel"));
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(Package->GetPackageFlags(), (uint32)PKG_CompiledIn);
	for (const TCHAR* Name :
	    {TEXT("UI_TutoriaBase"), TEXT("UI_TutoriaList"), TEXT("UI_TutoriaSlot"), TEXT("UI_TutoriaSystem")})
	{
		// Class objects are found without the U prefix, as UI_TutoriaBase, while the registration
		// records carry UUI_TutoriaBase.
		UClass* Class = FindObject<UClass>(Package, Name);
		ASSERT_NE(Class, nullptr) << FString(Name).ToUtf8();
		EXPECT_EQ(Class->GetOuter(), Package);
		EXPECT_NE(Class->GetDefaultObjectIfExists(), nullptr) << "the class default object is made when the class is";
	}

	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("Coursereel")));
	EXPECT_EQ(FModuleManager::Get().GetModule(TEXT("Coursereel")), nullptr);
}

TEST(CoursereelModule, EntryPointAllocatesTheModuleWithTheEngineAllocatorAndFailsCleanly)
{
	// RTLD_NOLOAD maps nothing new and returns null unless the library is already in the process,
	// so the symbols below come from the copy in use.
	void* Handle = dlopen(COURSEREEL_PLUGIN_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(Handle, nullptr);
	using FInitialize = IModuleInterface* (*)();
	FInitialize Initialize = (FInitialize)dlsym(Handle, "InitializeModule");
	ASSERT_NE(Initialize, nullptr) << "the library exports InitializeModule";

	const int64 LiveBefore = FMemory::GetLiveAllocationCount();
	IModuleInterface* Module = Initialize();
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(FMemory::GetLiveAllocationCount(), LiveBefore + 1);
	// The memory came from the engine allocator, as the count shows, so the object is destroyed by
	// hand and freed there instead of with delete.
	Module->~IModuleInterface();
	FMemory::Free(Module);

	// Failure is switched off again before the expectation, because the test's own code may
	// allocate too.
	FMemory::SetFailAllocationsForTest(true);
	IModuleInterface* Failed = Initialize();
	FMemory::SetFailAllocationsForTest(false);
	EXPECT_EQ(Failed, nullptr);
	dlclose(Handle);
}

TEST(CoursereelModule, ItsOwnGlobalNewAndDeleteGoToTheEngineAllocator)
{
	void* Handle = dlopen(COURSEREEL_PLUGIN_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(Handle, nullptr);
	using FNew = void* (*)(std::size_t);
	using FDelete = void (*)(void*);
	// These are the mangled names of operator new(unsigned long) and operator delete(void*). dlsym
	// on a handle searches the library's dependencies as well, so finding them does not yet show
	// whose they are; dladdr below does.
	FNew New = (FNew)dlsym(Handle, "_Znwm");
	FDelete Delete = (FDelete)dlsym(Handle, "_ZdlPv");
	ASSERT_NE(New, nullptr);
	ASSERT_NE(Delete, nullptr);

	// The operators are the library's own, not the C++ runtime's.
	Dl_info Info;
	ASSERT_NE(dladdr((void*)New, &Info), 0);
	EXPECT_STREQ(Info.dli_fname, COURSEREEL_PLUGIN_LIBRARY);
	ASSERT_NE(dladdr((void*)Delete, &Info), 0);
	EXPECT_STREQ(Info.dli_fname, COURSEREEL_PLUGIN_LIBRARY);

	// The boundary's counter counts allocations made and not those freed, so only new shows on it.
	const int64 CountBefore = FMemory::GetLiveAllocationCount();
	void* Memory = New(64);
	// Read right after New, before an expectation could allocate and shift the count.
	const int64 CountWith = FMemory::GetLiveAllocationCount();
	Delete(Memory);
	EXPECT_EQ(CountWith, CountBefore + 1);
	dlclose(Handle);
}

TEST(CoursereelModule, RegistersItsFourClassesBaseListSlotPlayerInOrder)
{
	TArray<const FCompiledInClassRecord*> Records;
	for (const FCompiledInClassRecord& Record : GetCompiledInClassRecords())
	{
		// The list is process-wide, so records of other packages are passed over and the count of
		// four is this module's alone.
		if (Record.PackageName == TEXT("/Script/Coursereel"))
		{
			Records.Add(&Record);
		}
	}
	ASSERT_EQ(Records.Num(), 4);
	const TCHAR* const Expected[] = {
	    TEXT("UUI_TutoriaBase"), TEXT("UUI_TutoriaList"), TEXT("UUI_TutoriaSlot"), TEXT("UUI_TutoriaSystem")};
	const SIZE_T Sizes[] = {
	    sizeof(UUI_TutoriaBase), sizeof(UUI_TutoriaList), sizeof(UUI_TutoriaSlot), sizeof(UUI_TutoriaSystem)};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_TRUE(Records[Index]->PrefixedClassName.Equals(Expected[Index], ESearchCase::CaseSensitive))
		    << Index << ": " << Records[Index]->PrefixedClassName.ToUtf8();
		EXPECT_EQ(Records[Index]->InstanceSize, Sizes[Index]) << Records[Index]->PrefixedClassName.ToUtf8();
		EXPECT_NE(Records[Index]->BuildFunc, nullptr);
	}
	// Deferred registration runs before the build functions are called, so they must return the
	// class that StaticClass gives.
	ProcessNewlyLoadedUObjects();
	EXPECT_EQ(Records[0]->BuildFunc(), UUI_TutoriaBase::StaticClass());
	EXPECT_EQ(Records[3]->BuildFunc(), UUI_TutoriaSystem::StaticClass());
}
