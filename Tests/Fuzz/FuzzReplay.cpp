// Runs a fuzz target's entry point once over each file given, or each file of each folder given, as libFuzzer does
// with -runs=0: builds without libFuzzer (GCC's) replay the corpus and its regression inputs as a test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

int main(int argc, char** argv)
{
	std::vector<std::filesystem::path> Inputs;
	for (int Index = 1; Index < argc; ++Index)
	{
		const std::filesystem::path Path(argv[Index]);
		if (std::filesystem::is_directory(Path))
		{
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(Path))
			{
				if (Entry.is_regular_file())
				{
					Inputs.push_back(Entry.path());
				}
			}
		}
		else
		{
			Inputs.push_back(Path);
		}
	}
	std::sort(Inputs.begin(), Inputs.end());
	for (const std::filesystem::path& Input : Inputs)
	{
		std::ifstream Stream(Input, std::ios::binary);
		if (!Stream)
		{
			std::fprintf(stderr, "cannot read %s\n", Input.c_str());
			return 1;
		}
		const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
	}
	std::printf("%zu inputs ran\n", Inputs.size());
	return Inputs.empty() ? 1 : 0;
}
