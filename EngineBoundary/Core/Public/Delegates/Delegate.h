// Single-cast delegates. A binding to an object refers to it weakly: once the object is
// destroyed, or marked for destruction, the delegate no longer counts as bound.
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Wraps a function, method or functor so that it can be stored, copied and called without knowing
// its kind. A TDelegate owns one heap instance behind a common interface; binding creates it,
// IsBound asks it whether it may run, and Execute makes that check before the virtual call.
// TMulticastDelegate keeps a list of such delegates without return value, and Broadcast runs those
// still bound. Each new instance gets a handle that copies share, and that handle is how a
// listener is removed later. Nothing here locks, so use from several threads needs outside
// synchronisation.
template<typename FuncType>
class TDelegate;

namespace DelegatePrivate
{
	template<typename RetValType, typename... ParamTypes>
	class TDelegateInstanceBase : public IDelegateInstance
	{
	public:
		// Only this constructor makes a new handle. Clone goes through the copy constructor, which
		// copies Handle, so a handle taken from a delegate also matches its copies.
		TDelegateInstanceBase() : Handle(FDelegateHandle::GenerateNewHandle) {}
		virtual RetValType Execute(ParamTypes... Params) const = 0;
		// Returns a new object that the caller owns; TDelegate puts it straight into its
		// unique_ptr.
		virtual TDelegateInstanceBase* Clone() const = 0;
		FDelegateHandle GetHandle() const override { return Handle; }

	protected:
		FDelegateHandle Handle;
	};

	/** Binding to a UObject's member function; the object is held weakly. */
	template<class UserClass, typename MethodType, typename RetValType, typename... ParamTypes>
	class TUObjectMethodInstance : public TDelegateInstanceBase<RetValType, ParamTypes...>
	{
	public:
		TUObjectMethodInstance(UserClass* InObject, MethodType InMethod) : Object(InObject), Method(InMethod) {}
		UObject* GetUObject() const override { return (UObject*)Object.Get(); }
		const void* GetObjectForTimerManager() const override { return Object.Get(); }
		bool IsSafeToExecute() const override { return Object.IsValid(); }
		RetValType Execute(ParamTypes... Params) const override
		{
			// The weak pointer is resolved once and the result is used for both the check and the
			// call.
			UserClass* Target = Object.Get();
			checkf(Target, TEXT("Executing a delegate whose object is gone"));
			// Method may belong to a base class of UserClass, as a base member pointer can be
			// applied to a derived object.
			return (Target->*Method)(Params...);
		}
		TDelegateInstanceBase<RetValType, ParamTypes...>* Clone() const override
		{
			return new TUObjectMethodInstance(*this);
		}

	private:
		TWeakObjectPtr<UserClass> Object;
		MethodType Method;
	};

	template<class UserClass, typename MethodType, typename RetValType, typename... ParamTypes>
	class TRawMethodInstance : public TDelegateInstanceBase<RetValType, ParamTypes...>
	{
	public:
		// The plain pointer is not tracked. The owner must unbind the delegate before the object
		// dies, because this instance reports itself as executable for as long as it exists.
		TRawMethodInstance(UserClass* InObject, MethodType InMethod) : Object(InObject), Method(InMethod) {}
		UObject* GetUObject() const override { return nullptr; }
		const void* GetObjectForTimerManager() const override { return Object; }
		bool IsSafeToExecute() const override { return true; }
		RetValType Execute(ParamTypes... Params) const override { return (Object->*Method)(Params...); }
		TDelegateInstanceBase<RetValType, ParamTypes...>* Clone() const override
		{
			return new TRawMethodInstance(*this);
		}

	private:
		UserClass* Object;
		MethodType Method;
	};

	template<typename RetValType, typename... ParamTypes>
	class TFunctorInstance : public TDelegateInstanceBase<RetValType, ParamTypes...>
	{
	public:
		// std::function needs a copyable functor, so a lambda that captures a unique_ptr by value
		// will not compile here.
		explicit TFunctorInstance(std::function<RetValType(ParamTypes...)> InFunctor) : Functor(std::move(InFunctor)) {}
		UObject* GetUObject() const override { return nullptr; }
		const void* GetObjectForTimerManager() const override { return nullptr; }
		bool IsSafeToExecute() const override { return true; }
		RetValType Execute(ParamTypes... Params) const override { return Functor(Params...); }
		// Copies the functor with its captured values. A counter captured by value therefore runs
		// on separately in each copy of the delegate.
		TDelegateInstanceBase<RetValType, ParamTypes...>* Clone() const override { return new TFunctorInstance(*this); }

	private:
		std::function<RetValType(ParamTypes...)> Functor;
	};
}

template<typename RetValType, typename... ParamTypes>
class TDelegate<RetValType(ParamTypes...)>
{
	typedef DelegatePrivate::TDelegateInstanceBase<RetValType, ParamTypes...> FInstance;

public:
	TDelegate() = default;
	// The instance has a single owner, so copying must clone it. An unbound source gives an
	// unbound copy.
	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	TDelegate(TDelegate&& Other) = default;
	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			Instance.reset(Other.Instance ? Other.Instance->Clone() : nullptr);
		}
		return *this;
	}
	// Moving passes the instance over and leaves the source unbound.
	TDelegate& operator=(TDelegate&& Other) = default;

	// UserClass is deduced from both arguments, so they must name the same class. A method
	// inherited from a base conflicts with a derived pointer; cast the pointer, or use
	// BindUObject, which takes the method's type separately.
	template<class UserClass>
	static TDelegate CreateUObject(UserClass* InObject, RetValType (UserClass::*InMethod)(ParamTypes...))
	{
		TDelegate Result;
		Result.BindUObject(InObject, InMethod);
		return Result;
	}
	// A pointer to a const method is a type of its own and would not match the overload above.
	template<class UserClass>
	static TDelegate CreateUObject(UserClass* InObject, RetValType (UserClass::*InMethod)(ParamTypes...) const)
	{
		TDelegate Result;
		Result.BindUObject(InObject, InMethod);
		return Result;
	}
	template<class UserClass>
	static TDelegate CreateRaw(UserClass* InObject, RetValType (UserClass::*InMethod)(ParamTypes...))
	{
		TDelegate Result;
		Result.Instance.reset(new DelegatePrivate::TRawMethodInstance<UserClass,
		    RetValType (UserClass::*)(ParamTypes...), RetValType, ParamTypes...>(InObject, InMethod));
		return Result;
	}
	template<typename FunctorType>
	static TDelegate CreateLambda(FunctorType&& Functor)
	{
		TDelegate Result;
		Result.BindLambda(std::forward<FunctorType>(Functor));
		return Result;
	}
	// A function pointer is stored like any other functor, so the delegate reports no object for
	// it.
	static TDelegate CreateStatic(RetValType (*InFunc)(ParamTypes...)) { return CreateLambda(InFunc); }

	template<class UserClass, typename MethodType>
	void BindUObject(UserClass* InObject, MethodType InMethod)
	{
		// Replaces an earlier binding. The new instance has a new handle, so one fetched before
		// this call no longer matches.
		Instance.reset(new DelegatePrivate::TUObjectMethodInstance<UserClass, MethodType, RetValType, ParamTypes...>(
		    InObject, InMethod));
	}
	template<typename FunctorType>
	void BindLambda(FunctorType&& Functor)
	{
		Instance.reset(new DelegatePrivate::TFunctorInstance<RetValType, ParamTypes...>(
		    std::function<RetValType(ParamTypes...)>(std::forward<FunctorType>(Functor))));
	}
	void BindStatic(RetValType (*InFunc)(ParamTypes...)) { BindLambda(InFunc); }

	/** Bound, and the bound object (if any) still exists and is not being destroyed. */
	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	// Compares addresses only and calls nothing. Once a weakly held object is gone its instance
	// reports null, so the old address stops matching.
	bool IsBoundToObject(const void* InObject) const
	{
		return Instance && Instance->GetObjectForTimerManager() == InObject;
	}
	UObject* GetUObject() const { return Instance ? Instance->GetUObject() : nullptr; }
	// Unbound delegates give a default handle, which identifies no binding.
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }
	void Unbind() { Instance.reset(); }

	RetValType Execute(ParamTypes... Params) const
	{
		// Callers that can't be sure of the binding should test IsBound first, or use
		// ExecuteIfBound where there is no return value.
		checkf(IsBound(), TEXT("Executing an unbound delegate"));
		return Instance->Execute(Params...);
	}
	/** Only for delegates without a return value, as in the engine. */
	template<typename R = RetValType, typename = typename std::enable_if<std::is_void<R>::value>::type>
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		// The result tells whether a call was made, so an unbound delegate can be told apart from
		// one that ran.
		if (IsBound())
		{
			Instance->Execute(Params...);
			return true;
		}
		return false;
	}

private:
	// Null means unbound. It can also be set and still not count as bound, when the object of a
	// weak binding is gone.
	std::unique_ptr<FInstance> Instance;
};

/** Multicast delegate of native bindings. */
template<typename... ParamTypes>
class TMulticastDelegate
{
public:
	template<class UserClass>
	FDelegateHandle AddUObject(UserClass* InObject, void (UserClass::*InMethod)(ParamTypes...))
	{
		return Add(TDelegate<void(ParamTypes...)>::CreateUObject(InObject, InMethod));
	}
	template<typename FunctorType>
	FDelegateHandle AddLambda(FunctorType&& Functor)
	{
		return Add(TDelegate<void(ParamTypes...)>::CreateLambda(std::forward<FunctorType>(Functor)));
	}
	// Stores a copy, so the caller's delegate may be unbound or destroyed afterwards. Keep the
	// returned handle, as Remove accepts nothing else.
	FDelegateHandle Add(const TDelegate<void(ParamTypes...)>& Delegate)
	{
		Bindings.push_back(Delegate);
		return Delegate.GetHandle();
	}
	bool Remove(FDelegateHandle Handle)
	{
		for (auto It = Bindings.begin(); It != Bindings.end(); ++It)
		{
			if (It->GetHandle() == Handle)
			{
				// Erasing invalidates the iterator, so the loop must end here. If one delegate was
				// added twice, both entries share a handle and only the first goes; a second call
				// removes the other.
				Bindings.erase(It);
				return true;
			}
		}
		return false;
	}
	void Clear() { Bindings.clear(); }
	// Looks only at the list. An entry whose object is gone stays in it, and counts here, until
	// Remove or Clear takes it out.
	bool IsBound() const { return !Bindings.empty(); }
	void Broadcast(ParamTypes... Params) const
	{
		// Runs over a copy, because a binding may add or remove entries and that would invalidate
		// iterators into Bindings. An entry added meanwhile first runs at the next broadcast, and
		// one removed meanwhile still runs in this one. Functors are copied too, so state they
		// must keep between broadcasts belongs behind a pointer or reference.
		const std::vector<TDelegate<void(ParamTypes...)>> Snapshot = Bindings;
		for (const TDelegate<void(ParamTypes...)>& Binding : Snapshot)
		{
			// The parameters are passed on without moving them, so a later binding sees the same
			// values as the first. Dead objects are skipped.
			Binding.ExecuteIfBound(Params...);
		}
	}

private:
	std::vector<TDelegate<void(ParamTypes...)>> Bindings;
};

// The macros only name a type and declare no variable. They end with their own semicolon.
#define DECLARE_DELEGATE(DelegateName) typedef TDelegate<void()> DelegateName;
// The preprocessor splits arguments at commas, so a type such as TMap<int32, FString> needs a
// typedef before it can be passed here.
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) typedef TDelegate<void(Param1Type)> DelegateName;
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                               \
	typedef TDelegate<void(Param1Type, Param2Type)> DelegateName;
#define DECLARE_DELEGATE_RetVal(ReturnValueType, DelegateName) typedef TDelegate<ReturnValueType()> DelegateName;
#define DECLARE_DELEGATE_RetVal_OneParam(ReturnValueType, DelegateName, Param1Type)                                    \
	typedef TDelegate<ReturnValueType(Param1Type)> DelegateName;
#define DECLARE_DELEGATE_RetVal_TwoParams(ReturnValueType, DelegateName, Param1Type, Param2Type)                       \
	typedef TDelegate<ReturnValueType(Param1Type, Param2Type)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type)                                                  \
	typedef TMulticastDelegate<Param1Type> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                     \
	typedef TMulticastDelegate<Param1Type, Param2Type> DelegateName;

DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
