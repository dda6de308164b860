// CRC-32 (IEEE polynomial): the declaration hashes handed to class registration.
#pragma once

#include <cstdint>
#include <string>

namespace HeaderTool
{
	inline uint32_t Crc32(const std::string& Data, uint32_t Crc = 0)
	{
		static const struct FTable
		{
			uint32_t Values[256];
			FTable()
			{
				for (uint32_t Index = 0; Index < 256; ++Index)
				{
					uint32_t Value = Index;
					for (int Bit = 0; Bit < 8; ++Bit)
					{
						Value = (Value & 1) ? (0xEDB88320u ^ (Value >> 1)) : (Value >> 1);
					}
					Values[Index] = Value;
				}
			}
		} Table;
		// Inverting here and again on return makes calls chain: Crc32(B, Crc32(A)) equals Crc32(A
		// + B), and empty Data gives back Crc unchanged, so an empty string hashes to 0 by
		// default.
		Crc = ~Crc;
		for (unsigned char Byte : Data)
		{
			Crc = Table.Values[(Crc ^ Byte) & 0xFF] ^ (Crc >> 8);
		}
		return ~Crc;
	}
}
