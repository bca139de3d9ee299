// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/byte_order.h"

// The instruments' channel values, byte by byte: a swapped pair of bytes or a lost sign bit
// would turn every spectrum into noise without any error.

namespace vdx {
namespace {

TEST(ByteOrder, DecodesSixteenBitCountsInBothOrders) {
    struct Case {
        std::array<std::uint8_t, 2> bytes;
        std::uint32_t bigEndian;
        std::uint32_t littleEndian;
    } cases[] =
        {
            {{0x00, 0x00}, 0, 0},           {{0x00, 0x01}, 1, 256},
            {{0x12, 0x34}, 0x1234, 0x3412}, {{0x7F, 0xFF}, 32767, 65407},
            {{0x80, 0x00}, 32768, 128},  // above 32767 stays positive: no sign
            {{0xFF, 0xFF}, 65535, 65535},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(BigEndianU16(c.bytes.data()), c.bigEndian) << c.bigEndian;
        EXPECT_EQ(LittleEndianU16(c.bytes.data()), c.littleEndian) << c.bigEndian;
    }
}

TEST(ByteOrder, DecodesSignedThirtyTwoBitCountsLowByteFirst) {
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        std::int32_t value;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0},
        {{0x01, 0x00, 0x00, 0x00}, 1},
        {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 2147483647},
        {{0x00, 0x00, 0x00, 0x80}, -2147483647 - 1},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x9C, 0xFF, 0xFF, 0xFF}, -100},
    };
    for (const auto& c : cases) EXPECT_EQ(LittleEndianI32(c.bytes.data()), c.value) << c.value;
}

TEST(ByteOrder, EncodesSixteenBitValuesLowByteFirstAndReadsThemBack) {
    struct Case {
        std::int16_t value;
        std::array<std::uint8_t, 2> bytes;
    } cases[] = {
        {0, {0x00, 0x00}},     {1, {0x01, 0x00}},  {0x1234, {0x34, 0x12}},
        {32767, {0xFF, 0x7F}}, {-1, {0xFF, 0xFF}}, {-32768, {0x00, 0x80}},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, 2> written{0xAA, 0xAA};
        PutLittleEndianI16(written.data(), c.value);
        EXPECT_EQ(written, c.bytes) << c.value;
        // The sum tool's 'prepared' output as the VORK reader decodes it again.
        EXPECT_EQ(LittleEndianU16(written.data()), static_cast<std::uint16_t>(c.value)) << c.value;
    }
}

}  // namespace
}  // namespace vdx
