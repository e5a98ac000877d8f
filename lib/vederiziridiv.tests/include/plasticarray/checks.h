#pragma once

// Check helpers of the self-test suite. A failed check writes one line,
// "FAILURE: " and the message, to standard output and ends the process at
// once with exit status 1: nothing unwinds and nothing later runs.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "plasticarray/bytestring.h"
#include "plasticarray/testpolicies.h"

namespace plasticarray::selftests {

// A check's message: a literal, or a literal, a number in plain decimal and
// another literal. It is only turned into text when the check fails.
class TMessage {
public:
  constexpr TMessage(const char* Text) noexcept : FHead(Text) {}
  constexpr TMessage(std::string_view Head, std::int64_t Number, std::string_view Tail = {}) noexcept
      : FHead(Head), FHasNumber(true), FNumber(Number), FTail(Tail) {}

  rt::ByteString Build() const;

private:
  std::string_view FHead;
  bool FHasNumber = false;
  std::int64_t FNumber = 0;
  std::string_view FTail;
};

[[noreturn]] void Fail(const rt::ByteString& Msg);
void AssertTrue(bool Condition, const TMessage& Msg);
void AssertFalse(bool Condition, const TMessage& Msg);
void AssertEquals(std::int32_t Got, std::int32_t Expected, const TMessage& Msg);
void AssertEquals(const rt::ByteString& Got, const rt::ByteString& Expected, const TMessage& Msg);

// A length or an unsigned index as the 32-bit signed value the checks compare.
constexpr std::int32_t Signed(std::uint32_t Value) noexcept { return static_cast<std::int32_t>(Value); }

// An integer container holding Values in order, built by single pushes.
TIntArray MakeIntArray(std::initializer_list<std::int32_t> Values);

}  // namespace plasticarray::selftests
