// Dynamic delegates: bindings are (weak object, function name) and calls go through ProcessEvent,
// so a binding names a reflected function that is checked when it is bound.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include <type_traits>

class UObject;
class UFunction;

namespace ScriptDelegatePrivate
{
	/** How a native argument of a broadcast is copied into a reflected parameter. */
	enum class EArgKind : uint8
	{
		Bool,
		SignedInt,
		UnsignedInt,
		Float,
		Double,
		Enum,
		String,
		Name,
		Text,
		Object,
		Other
	};

	struct FArgInfo
	{
		EArgKind Kind;
		int32 Size;
	};

	template<typename T>
	constexpr FArgInfo ArgInfoOf()
	{
		typedef typename std::decay<T>::type D;
		if constexpr (std::is_same<D, bool>::value)
		{
			return {EArgKind::Bool, (int32)sizeof(D)};
		}
		else if constexpr (std::is_enum<D>::value)
		{
			return {EArgKind::Enum, (int32)sizeof(D)};
		}
		else if constexpr (std::is_integral<D>::value && std::is_signed<D>::value)
		{
			return {EArgKind::SignedInt, (int32)sizeof(D)};
		}
		else if constexpr (std::is_integral<D>::value)
		{
			return {EArgKind::UnsignedInt, (int32)sizeof(D)};
		}
		else if constexpr (std::is_same<D, float>::value)
		{
			return {EArgKind::Float, 4};
		}
		else if constexpr (std::is_same<D, double>::value)
		{
			return {EArgKind::Double, 8};
		}
		else if constexpr (std::is_same<D, FString>::value)
		{
			return {EArgKind::String, (int32)sizeof(D)};
		}
		else if constexpr (std::is_same<D, FName>::value)
		{
			return {EArgKind::Name, (int32)sizeof(D)};
		}
		else if constexpr (std::is_same<D, FText>::value)
		{
			return {EArgKind::Text, (int32)sizeof(D)};
		}
		else if constexpr (std::is_pointer<D>::value)
		{
			return {EArgKind::Object, (int32)sizeof(D)};
		}
		else
		{
			return {EArgKind::Other, (int32)sizeof(D)};
		}
	}

	/** Returns the trimmed function name of "&UMyClass::Func" (what AddDynamic's text holds). */
	COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);
}

/** One dynamic binding. */
class COREUOBJECT_API FScriptDelegate
{
public:
	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	/** The object still lives (and is not dying) and has the function. */
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	bool IsCompactable() const;
	UObject* GetUObject() const;
	UObject* GetUObjectEvenIfUnreachable() const;
	FName GetFunctionName() const { return FunctionName; }
	void Unbind();
	bool operator==(const FScriptDelegate& Other) const
	{
		return Object == Other.Object && FunctionName == Other.FunctionName;
	}
	/** Calls the function with Parms laid out as its parameter struct. */
	void ProcessDelegate(void* Parms) const;

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

/** The invocation list of a dynamic multicast delegate. */
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	bool Contains(const FScriptDelegate& Delegate) const;
	/** Adds the binding, even when the same object and function are already in the list. */
	void Add(const FScriptDelegate& Delegate);
	/** Adds the binding unless the same object and function are already in the list. */
	bool AddUnique(const FScriptDelegate& Delegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void Remove(const FScriptDelegate& Delegate);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }
	int32 Num() const { return InvocationList.Num(); }
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }

	/**
	 * Checks that InObject has a reflected function InFunctionName whose parameters can take the
	 * broadcast's arguments; logs an error naming class and function when not.
	 */
	static bool CheckBindable(
	    const UObject* InObject, FName InFunctionName, const ScriptDelegatePrivate::FArgInfo* Args, int32 NumArgs);
	/**
	 * Warns, once for each CallSite ("File:Line"), that an AddDynamic binds a handler the list already
	 * holds, as the engine's ensure does in non-shipping builds.
	 */
	void ReportDuplicateBinding(const FScriptDelegate& Delegate, const ANSICHAR* CallSite) const;
	/** Calls every live binding (a snapshot of the list), copying native arguments into its parameters. */
	void BroadcastNative(
	    const void* const* ArgValues, const ScriptDelegatePrivate::FArgInfo* Args, int32 NumArgs) const;

protected:
	void CompactInvocationList() const;
	mutable TArray<FScriptDelegate> InvocationList;
};

template<typename... ParamTypes>
class TDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	/** A second binding of the same object and function is added too: the handler then runs twice. */
	template<class UserClass>
	void __Internal_AddDynamic(UserClass* InUserObject, void (UserClass::*InFunc)(ParamTypes...), FName InFunctionName,
	    const ANSICHAR* CallSite = nullptr)
	{
		FScriptDelegate Delegate;
		if (!MakeBinding(Delegate, InUserObject, InFunc, InFunctionName))
		{
			return;
		}
		if (Contains(Delegate))
		{
			ReportDuplicateBinding(Delegate, CallSite);
		}
		Add(Delegate);
	}
	/** A binding of an object and function the list already holds is ignored, silently. */
	template<class UserClass>
	void __Internal_AddUniqueDynamic(
	    UserClass* InUserObject, void (UserClass::*InFunc)(ParamTypes...), FName InFunctionName)
	{
		FScriptDelegate Delegate;
		if (MakeBinding(Delegate, InUserObject, InFunc, InFunctionName))
		{
			AddUnique(Delegate);
		}
	}
	template<class UserClass>
	void __Internal_RemoveDynamic(
	    UserClass* InUserObject, void (UserClass::*InFunc)(ParamTypes...), FName InFunctionName)
	{
		Remove((const UObject*)InUserObject, InFunctionName);
	}
	template<class UserClass>
	bool __Internal_IsAlreadyBound(
	    UserClass* InUserObject, void (UserClass::*InFunc)(ParamTypes...), FName InFunctionName) const
	{
		return Contains((const UObject*)InUserObject, InFunctionName);
	}

	void Broadcast(ParamTypes... Params) const
	{
		const void* ArgValues[] = {(const void*)&Params..., nullptr};
		BroadcastNative(ArgValues, GetArgInfos(), (int32)sizeof...(ParamTypes));
	}

private:
	template<class UserClass>
	bool MakeBinding(FScriptDelegate& OutDelegate, UserClass* InUserObject, void (UserClass::*InFunc)(ParamTypes...),
	    FName InFunctionName) const
	{
		check(InUserObject != nullptr && InFunc != nullptr);
		if (!CheckBindable((const UObject*)InUserObject, InFunctionName, GetArgInfos(), (int32)sizeof...(ParamTypes)))
		{
			return false;
		}
		OutDelegate.BindUFunction((UObject*)InUserObject, InFunctionName);
		return true;
	}

	static const ScriptDelegatePrivate::FArgInfo* GetArgInfos()
	{
		static const ScriptDelegatePrivate::FArgInfo Infos[] = {
		    ScriptDelegatePrivate::ArgInfoOf<ParamTypes>()..., {ScriptDelegatePrivate::EArgKind::Other, 0}};
		return Infos;
	}
};

#define STATIC_FUNCTION_FNAME(str) ScriptDelegatePrivate::GetTrimmedMemberFunctionName(str)
#define SCRIPT_DELEGATE_CALL_SITE_TEXT(Line) #Line
#define SCRIPT_DELEGATE_CALL_SITE(Line) __FILE__ ":" SCRIPT_DELEGATE_CALL_SITE_TEXT(Line)
#define AddDynamic(UserObject, FuncName)                                                                               \
	__Internal_AddDynamic(                                                                                             \
	    UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)), SCRIPT_DELEGATE_CALL_SITE(__LINE__))
#define AddUniqueDynamic(UserObject, FuncName)                                                                         \
	__Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName)                                                                            \
	__Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName)                                                                           \
	__Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName)                                                               \
	class DelegateName : public TDynamicMulticastDelegate<>                                                            \
	{                                                                                                                  \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name)                              \
	class DelegateName : public TDynamicMulticastDelegate<Param1Type>                                                  \
	{                                                                                                                  \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name)     \
	class DelegateName : public TDynamicMulticastDelegate<Param1Type, Param2Type>                                      \
	{                                                                                                                  \
	};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(                                                                \
    DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name)                              \
	class DelegateName : public TDynamicMulticastDelegate<Param1Type, Param2Type, Param3Type>                          \
	{                                                                                                                  \
	};
