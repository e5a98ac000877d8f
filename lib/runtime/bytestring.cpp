/*
 * Implements the counted string: each non-empty value points at the text just past a header of
 * reference count and length in a tracing-heap block, followed by a zero byte. Copies and
 * assignment only adjust the count, and ReleaseText frees the block when the count reaches zero.
 * Writes go through SetLength, UniqueData or Reshape, which copy into a new block of count 1
 * whenever the block is shared. Concatenation always builds a new block and assigns it, so other
 * holders of the old text never see the change.
 */
#include "plasticarray/bytestring.h"

#include <cstring>

#include "plasticarray/heap.h"
#include "plasticarray/runtimeerror.h"

namespace plasticarray::rt {

char* ByteString::NewText(std::size_t Length) {
  // The header and the terminating zero, then the text.
  auto* H = static_cast<THeader*>(HeapAllocateArray(sizeof(THeader) + 1, Length, 1));
  H->FReferenceCount = 1;
  H->FLength = static_cast<std::int64_t>(Length);
  char* Text = reinterpret_cast<char*>(H + 1);
  Text[Length] = '\0';
  return Text;
}

void ByteString::ReleaseText(char* Text) noexcept {
  if (Text && --HeaderOf(Text)->FReferenceCount == 0) HeapRelease(HeaderOf(Text));
}

ByteString detail::Unfilled(std::size_t Length) {
  ByteString Result;
  if (Length) Result.FText = ByteString::NewText(Length);
  return Result;
}

ByteString::ByteString(std::string_view Text) {
  if (Text.empty()) return;
  FText = NewText(Text.size());
  std::memcpy(FText, Text.data(), Text.size());
}

ByteString::ByteString(const ByteString& Other) noexcept : FText(Other.FText) {
  if (FText) ++HeaderOf(FText)->FReferenceCount;
}

// The new text is counted before the old is released, so assigning a string to itself never frees
// the block it still needs.
ByteString& ByteString::operator=(const ByteString& Other) noexcept {
  char* const Text = Other.FText;
  if (Text) ++HeaderOf(Text)->FReferenceCount;
  ReleaseText(FText);
  FText = Text;
  return *this;
}

ByteString::~ByteString() { ReleaseText(FText); }

void ByteString::SetLength(std::size_t NewLength) {
  if (NewLength == 0) {
    ReleaseText(FText);
    FText = nullptr;
  } else if (NewLength != Length() || HeaderOf(FText)->FReferenceCount > 1) {
    Reshape(NewLength);
  }
}

char* ByteString::UniqueData() {
  if (FText && HeaderOf(FText)->FReferenceCount > 1) Reshape(Length());
  return FText;
}

void ByteString::Reshape(std::size_t NewLength) {
  const std::size_t OldLength = Length();
  // Shrinking 5 to 3 keeps 3 bytes; growing 3 to 5 keeps 3 and zeroes the other 2.
  const std::size_t Kept = OldLength < NewLength ? OldLength : NewLength;
  char* Text = NewText(NewLength);
  if (Kept) std::memcpy(Text, FText, Kept);
  std::memset(Text + Kept, 0, NewLength - Kept);
  ReleaseText(FText);
  FText = Text;
}

ByteString& ByteString::operator+=(std::string_view Tail) {
  if (Tail.empty()) return *this;
  const std::size_t OldLength = Length();
  ByteString Result;
  Result.FText = NewText(OldLength + Tail.size());
  if (OldLength) std::memcpy(Result.FText, FText, OldLength);
  std::memcpy(Result.FText + OldLength, Tail.data(), Tail.size());
  // Assignment shares Result's block, and Result's destructor then leaves this string as its only
  // holder.
  return *this = Result;
}

bool operator==(const ByteString& A, const ByteString& B) noexcept {
  return A.FText == B.FText || A.View() == B.View();
}

std::strong_ordering operator<=>(const ByteString& A, const ByteString& B) noexcept {
  const std::size_t LA = A.Length(), LB = B.Length();
  const int C = std::memcmp(A.Data(), B.Data(), LA < LB ? LA : LB);
  if (C != 0) return C < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  // Equal shared bytes mean one is a prefix: "ab" against "abc" compares 2 with 3, so "ab" orders
  // first.
  return LA <=> LB;
}

ByteString operator+(const ByteString& A, std::string_view B) {
  ByteString Result = A;
  Result += B;
  return Result;
}

ByteString operator+(const ByteString& A, const ByteString& B) { return A + B.View(); }

ByteString operator+(std::string_view A, const ByteString& B) { return ByteString(A) + B.View(); }

ByteString ToDecimal(std::int64_t Value) {
  char Digits[24];
  char* P = Digits + sizeof Digits;
  // Work in unsigned so that the most negative value needs no special case.
  std::uint64_t Magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
  do {
    *--P = static_cast<char>('0' + Magnitude % 10);
    Magnitude /= 10;
  } while (Magnitude);
  // The longest value, the most negative, takes 19 digits and a sign, within the 24 bytes.
  if (Value < 0) *--P = '-';
  return ByteString(std::string_view(P, static_cast<std::size_t>(Digits + sizeof Digits - P)));
}

}  // namespace plasticarray::rt
