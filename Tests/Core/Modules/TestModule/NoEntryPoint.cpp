// A library that is not a module: it lacks InitializeModule.
extern "C" int NotAModule()
{
	return 1;
}
