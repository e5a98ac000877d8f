#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plasticarray::rt {

class ByteString;

namespace detail {
// A private string of Length bytes whose text (but not its terminating zero)
// is left unset, for writers that fill every byte. Empty when Length is 0.
ByteString Unfilled(std::size_t Length);
// The text of a C string; a null one is empty.
inline std::string_view ViewOf(const char* Text) noexcept { return Text ? std::string_view(Text) : std::string_view(); }
}  // namespace detail

// Reference-counted 8-bit string: one pointer, null for the empty string,
// otherwise the text of a counted heap block. Copies share the block; a
// write through UniqueData gives the writer a private block first.
// Bytes compare as unsigned values; a prefix orders first.
class ByteString {
public:
  ByteString() noexcept = default;
  ByteString(std::string_view Text);
  // A null C string is the empty string, here and in += and +.
  ByteString(const char* Text) : ByteString(detail::ViewOf(Text)) {}
  ByteString(const ByteString& Other) noexcept;
  ByteString& operator=(const ByteString& Other) noexcept;
  ~ByteString();

  // Inline: joins and comparisons ask for it per item.
  std::size_t Length() const noexcept { return FText ? static_cast<std::size_t>(HeaderOf(FText)->FLength) : 0; }
  bool IsEmpty() const noexcept { return FText == nullptr; }
  // Never null; the text is followed by a zero byte.
  const char* Data() const noexcept { return FText ? FText : ""; }
  std::string_view View() const noexcept { return {Data(), Length()}; }

  // Sets the length to NewLength, keeping the bytes that fit; new bytes are
  // zero. The block is then private to this string.
  void SetLength(std::size_t NewLength);
  // The text made private for writing; null when empty.
  char* UniqueData();

  ByteString& operator+=(std::string_view Tail);
  ByteString& operator+=(const ByteString& Tail) { return *this += Tail.View(); }
  ByteString& operator+=(const char* Tail) { return *this += detail::ViewOf(Tail); }

  friend bool operator==(const ByteString& A, const ByteString& B) noexcept;
  friend std::strong_ordering operator<=>(const ByteString& A, const ByteString& B) noexcept;

private:
  friend ByteString detail::Unfilled(std::size_t Length);

  // The block: this header, then the text and a zero byte.
  struct THeader {
    std::int64_t FReferenceCount;
    std::int64_t FLength;
  };
  static THeader* HeaderOf(const char* Text) noexcept {
    return reinterpret_cast<THeader*>(const_cast<char*>(Text)) - 1;
  }
  // A private block of Length bytes plus the terminating zero.
  static char* NewText(std::size_t Length);
  static void ReleaseText(char* Text) noexcept;

  // Moves the text into a new private block of NewLength bytes (> 0).
  void Reshape(std::size_t NewLength);

  char* FText = nullptr;
};

ByteString operator+(const ByteString& A, std::string_view B);
inline ByteString operator+(const ByteString& A, const char* B) { return A + detail::ViewOf(B); }
ByteString operator+(const ByteString& A, const ByteString& B);
ByteString operator+(std::string_view A, const ByteString& B);

// Plain decimal: a minus sign when negative, no leading zeros.
ByteString ToDecimal(std::int64_t Value);

}  // namespace plasticarray::rt
