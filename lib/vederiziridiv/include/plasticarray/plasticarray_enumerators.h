#pragma once

// Enumerators and the read-only view. Included by plasticarray.h.
//
// All of them hold the address of the container variable, never its block,
// and read the container afresh on every call: a walk sees every change made
// meanwhile, also a change of block. They own nothing but the filtered
// enumerator's copy of its filter, and the container variable must outlive
// them at the same address.

namespace plasticarray {

struct TForEachEnd {};

// Range-for over an enumerator: `it != end` is MoveNext, `*it` is Current,
// `++it` does nothing. So the end is decided against the length at the
// moment, and items pushed during the walk are visited.
template <class Enumerator>
class TForEachIterator {
public:
  explicit TForEachIterator(const Enumerator& E) : FEnumerator(E) {}

  bool operator!=(TForEachEnd) { return FEnumerator.MoveNext(); }
  auto operator*() const { return FEnumerator.Current(); }
  TForEachIterator& operator++() noexcept { return *this; }

private:
  Enumerator FEnumerator;
};

// A walk over every item in index order.
template <class T, class Utils>
class PlasticArray<T, Utils>::TEnumerator {
public:
  explicit TEnumerator(const PlasticArray* Target) : FTarget(Target) { rt::Assert(Target != nullptr); }

  // True while an item is available at the position after the current one.
  bool MoveNext() noexcept {
    if (FIndex < FTarget->GetFilledLength()) [[likely]] {
      ++FIndex;
      return true;
    }
    // Past the end FIndex still rises, but at the largest index it cannot.
    if (FIndex != kMaxLength) ++FIndex;
    return false;
  }

  // The current item, by one assignment into Result.
  void Current(T& Result) const {
    rt::Assert(FIndex > 0);
    FTarget->GetItem(FIndex - 1, Result);
  }
  T Current() const {
    T Result;
    Current(Result);
    return Result;
  }

private:
  friend struct unittests::EnumeratorAccess;

  const PlasticArray* FTarget;
  std::uint32_t FIndex = 0;  // positions passed; the current item is at FIndex - 1
};

// A walk that skips every item equal (by Utils::Equals) to its own copy of
// the filter value. Copies copy the filter by assignment.
template <class T, class Utils>
class PlasticArray<T, Utils>::TFilteredEnumerator {
public:
  // The target is checked before the filter comes into being.
  TFilteredEnumerator(const PlasticArray* Target, const T& Filter) : FTarget(CheckedTarget(Target)) {
    FFilter = Filter;
  }
  TFilteredEnumerator(const TFilteredEnumerator& Other) : FTarget(Other.FTarget), FIndex(Other.FIndex) {
    FFilter = Other.FFilter;
  }
  TFilteredEnumerator& operator=(const TFilteredEnumerator&) = default;
  ~TFilteredEnumerator() = default;

  bool MoveNext() {
    for (;;) {
      // At the largest index no item can follow.
      if (FIndex == kMaxLength) return false;
      ++FIndex;
      if (FIndex > FTarget->GetFilledLength()) break;
      // The item is compared as the copy GetItem hands out.
      if (!Utils::Equals(FTarget->GetItem(FIndex - 1), FFilter)) break;
    }
    return FIndex <= FTarget->GetFilledLength();
  }

  // The item now at the current position; the filter is not applied again.
  void Current(T& Result) const {
    rt::Assert(FIndex > 0);
    FTarget->GetItem(FIndex - 1, Result);
  }
  T Current() const {
    T Result;
    Current(Result);
    return Result;
  }

  // A copy at the same position (no rewind), so that the value Without
  // returns can stand in a walk.
  TFilteredEnumerator GetEnumerator() const { return *this; }
  TForEachIterator<TFilteredEnumerator> begin() const { return TForEachIterator<TFilteredEnumerator>(*this); }
  TForEachEnd end() const noexcept { return {}; }

private:
  friend struct unittests::EnumeratorAccess;

  static const PlasticArray* CheckedTarget(const PlasticArray* Target) {
    rt::Assert(Target != nullptr);
    return Target;
  }

  const PlasticArray* FTarget;
  std::uint32_t FIndex = 0;
  T FFilter;
};

// The reading operations of a container, through its variable.
template <class T, class Utils>
class PlasticArray<T, Utils>::TReadOnlyView {
public:
  std::uint32_t GetFilledLength() const noexcept { return FArray->GetFilledLength(); }
  void GetItem(std::uint32_t Index, T& Result) const { FArray->GetItem(Index, Result); }
  T GetItem(std::uint32_t Index) const { return FArray->GetItem(Index); }
  void GetLast(T& Result) const { FArray->GetLast(Result); }
  T GetLast() const { return FArray->GetLast(); }

  // A walk over the view is a walk over the container.
  TEnumerator GetEnumerator() const { return FArray->GetEnumerator(); }
  TForEachIterator<TEnumerator> begin() const { return FArray->begin(); }
  TForEachEnd end() const noexcept { return {}; }

private:
  friend class PlasticArray;

  TReadOnlyView() noexcept = default;
  void Init(const PlasticArray* AArray) {
    rt::Assert(AArray != nullptr);
    FArray = AArray;
  }

  const PlasticArray* FArray = nullptr;
};

template <class T, class Utils>
auto PlasticArray<T, Utils>::GetEnumerator() -> TEnumerator {
  return TEnumerator(this);
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::GetEnumerator() const -> TEnumerator {
  return TEnumerator(this);
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::Without(const T& Value) const -> TFilteredEnumerator {
  return TFilteredEnumerator(this, Value);
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::GetReadOnlyView() const -> TReadOnlyView {
  TReadOnlyView View;
  View.Init(this);
  return View;
}

template <class T, class Utils>
auto PlasticArray<T, Utils>::begin() const -> TForEachIterator<TEnumerator> {
  return TForEachIterator<TEnumerator>(GetEnumerator());
}

template <class T, class Utils>
TForEachEnd PlasticArray<T, Utils>::end() const noexcept {
  return {};
}

}  // namespace plasticarray
