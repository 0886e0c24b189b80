#pragma once

// The member merge of the edit and the orderings it stands on. Ids (integer members) take no
// comparison sort: each is given a slot in a table of marks (its offset in their range where they
// lie close together, else its rank from a stable radix sort), linear in the lists' length, so a
// region of 100,000 members merges within a frame. Members of any other type are ordered by a
// stable comparison sort, O(n log n).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <type_traits>
#include <vector>

namespace NxMemberMerge {

template <typename T>
using IsId = std::integral_constant<bool, std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                              sizeof(T) <= sizeof(std::uint64_t)>;

// The id as an unsigned key that orders as the id does (the sign bit turned over).
template <typename T>
std::uint64_t keyOf(T id)
{
    using U = typename std::make_unsigned<T>::type;
    std::uint64_t key = static_cast<U>(id);
    if (std::is_signed<T>::value)
        key ^= std::uint64_t(1) << (sizeof(T) * 8 - 1);
    return key;
}

// A key with the place it came from.
template <typename Key>
struct Keyed
{
    Key key;
    Key pos;
};

// A radix sort, least significant digit first, each pass stable, as few passes of at most 11 bits
// as `bits`, the width of the widest key, takes (two for keys below four million).
template <typename Key>
void radixSort(std::vector<Keyed<Key>>& from, unsigned bits)
{
    const unsigned passes = (bits + 10) / 11;
    if (passes == 0)
        return;
    const unsigned digit = (bits + passes - 1) / passes;
    const Key mask = (Key(1) << digit) - 1;
    std::vector<Keyed<Key>> to(from.size());
    std::vector<std::size_t> count((std::size_t(1) << digit) + 1);
    for (unsigned shift = 0; shift < bits; shift += digit) {
        std::fill(count.begin(), count.end(), 0);
        for (const Keyed<Key>& k : from)
            ++count[((k.key >> shift) & mask) + 1];
        for (std::size_t b = 1; b < count.size(); ++b)
            count[b] += count[b - 1];
        for (const Keyed<Key>& k : from)
            to[count[(k.key >> shift) & mask]++] = k;
        from.swap(to);
    }
}

template <typename T>
using Lists = std::initializer_list<const std::vector<T>*>;

// The lowest and highest key of the lists' ids; false when they hold none.
template <typename T>
bool keyRange(Lists<T> lists, std::uint64_t& low, std::uint64_t& high)
{
    bool any = false;
    for (const std::vector<T>* list : lists) {
        for (T id : *list) {
            const std::uint64_t key = keyOf(id);
            if (!any) {
                low = high = key;
                any = true;
            }
            low = std::min(low, key);
            high = std::max(high, key);
        }
    }
    return any;
}

inline unsigned widthOf(std::uint64_t span)
{
    unsigned bits = 0;
    while (bits < 64 && (span >> bits) != 0)
        ++bits;
    return bits;
}

// The lists' ids as keys less the lowest, each with its place in the lists taken one after
// another, sorted by key; keys and places of 32 bits where they fit, half the memory to move.
template <typename T, typename Use>
void withSortedKeys(Lists<T> lists, std::size_t total, std::uint64_t low, std::uint64_t high, Use use)
{
    const unsigned bits = widthOf(high - low);
    auto run = [&](auto zero) {
        using Key = decltype(zero);
        std::vector<Keyed<Key>> keys(total);
        std::size_t at = 0;
        for (const std::vector<T>* list : lists) {
            for (T id : *list) {
                keys[at] = Keyed<Key>{Key(keyOf(id) - low), Key(at)};
                ++at;
            }
        }
        radixSort(keys, bits);
        use(keys);
    };
    if (bits <= 32 && total <= 0xffffffffu)
        run(std::uint32_t(0));
    else
        run(std::uint64_t(0));
}

template <typename T>
std::vector<std::size_t> order(const std::vector<T>& list, std::true_type)
{
    std::vector<std::size_t> order;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!keyRange<T>({&list}, low, high))
        return order;
    order.reserve(list.size());
    withSortedKeys<T>({&list}, list.size(), low, high, [&order](const auto& keys) {
        for (const auto& k : keys)
            order.push_back(std::size_t(k.pos));
    });
    return order;
}
template <typename T>
std::vector<std::size_t> order(const std::vector<T>& list, std::false_type)
{
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&list](std::size_t a, std::size_t b) { return list[a] < list[b]; });
    return order;
}
// The positions of the list ordered by member; equal members stand in the list's order.
template <typename T>
std::vector<std::size_t> order(const std::vector<T>& list)
{
    return order(list, IsId<T>{});
}

// Each id's slot in a table of marks, equal ids sharing one, for the lists taken one after
// another: its offset from the lowest id where the ids lie close together (a region's
// terminals), else its rank among the distinct ids. Lists of a billion ids or more, far beyond
// what the link carries, are given none (`made` false).
struct Slots
{
    std::vector<std::uint32_t> of;
    std::size_t count = 0;
    bool made = false;
};

template <typename T>
Slots slotsOf(Lists<T> lists)
{
    Slots table;
    std::size_t total = 0;
    for (const std::vector<T>* list : lists)
        total += list->size();
    if (total >= (std::size_t(1) << 30))
        return table;
    table.made = true;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!keyRange(lists, low, high))
        return table;
    // A range of no more than a few bytes per id.
    if (high - low <= 4 * std::uint64_t(total) + 4096) {
        table.of.reserve(total);
        for (const std::vector<T>* list : lists) {
            for (T id : *list)
                table.of.push_back(std::uint32_t(keyOf(id) - low));
        }
        table.count = std::size_t(high - low) + 1;
        return table;
    }
    table.of.resize(total);
    withSortedKeys(lists, total, low, high, [&table](const auto& keys) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k > 0 && keys[k - 1].key != keys[k].key)
                ++table.count;
            table.of[std::size_t(keys[k].pos)] = std::uint32_t(table.count);
        }
        ++table.count;
    });
    return table;
}

// The list sorted, each member once.
template <typename T>
std::vector<T> sortedOnce(const std::vector<T>& list)
{
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t pos : order(list)) {
        if (out.empty() || out.back() < list[pos])
            out.push_back(list[pos]);
    }
    return out;
}

// The list with each member once, where it first stands.
template <typename T>
std::vector<T> onceInOrder(const std::vector<T>& list, std::false_type)
{
    const std::vector<std::size_t> byMember = order(list);
    std::vector<char> first(list.size(), 0);
    for (std::size_t k = 0; k < byMember.size(); ++k) {
        if (k == 0 || list[byMember[k - 1]] < list[byMember[k]])
            first[byMember[k]] = 1;
    }
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (first[i])
            out.push_back(list[i]);
    }
    return out;
}
template <typename T>
std::vector<T> onceInOrder(const std::vector<T>& list, std::true_type)
{
    const Slots table = slotsOf<T>({&list});
    if (!table.made)
        return onceInOrder(list, std::false_type{});
    std::vector<char> taken(table.count, 0);
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!taken[table.of[i]]) {
            taken[table.of[i]] = 1;
            out.push_back(list[i]);
        }
    }
    return out;
}
template <typename T>
std::vector<T> onceInOrder(const std::vector<T>& list)
{
    return onceInOrder(list, IsId<T>{});
}

// The operator's additions and removals (`shown` to `mine`) applied to `current` in its order,
// the additions after it, each member once.
template <typename T>
void merge(const std::vector<T>& shown, const std::vector<T>& mine, std::vector<T>& current, std::false_type)
{
    const std::vector<T> inShown = sortedOnce(shown);
    const std::vector<T> inMine = sortedOnce(mine);
    // What the operator changed, from what the widgets showed: usually a few members of many.
    std::vector<T> removed;
    std::vector<T> added;
    std::set_difference(inShown.begin(), inShown.end(), inMine.begin(), inMine.end(), std::back_inserter(removed));
    std::set_difference(inMine.begin(), inMine.end(), inShown.begin(), inShown.end(), std::back_inserter(added));
    auto holds = [](const std::vector<T>& set, const T& member) {
        return std::binary_search(set.begin(), set.end(), member);
    };
    std::vector<T> merged;
    merged.reserve(current.size() + added.size());
    for (const T& member : current) {
        if (!holds(removed, member))
            merged.push_back(member);
    }
    for (const T& member : mine) {
        if (holds(added, member))
            merged.push_back(member);
    }
    current = onceInOrder(merged);
}
// Ids: the three lists marked in one table of slots, no search.
template <typename T>
void merge(const std::vector<T>& shown, const std::vector<T>& mine, std::vector<T>& current, std::true_type)
{
    const Slots table = slotsOf<T>({&shown, &mine, &current});
    if (!table.made) {
        merge(shown, mine, current, std::false_type{});
        return;
    }
    enum : unsigned char { Shown = 1, Mine = 2, Taken = 4 };
    std::vector<unsigned char> marks(table.count, 0);
    const std::size_t mineAt = shown.size();
    const std::size_t currentAt = mineAt + mine.size();
    for (std::size_t i = 0; i < mineAt; ++i)
        marks[table.of[i]] |= Shown;
    for (std::size_t i = mineAt; i < currentAt; ++i)
        marks[table.of[i]] |= Mine;
    std::vector<T> merged;
    merged.reserve(current.size() + mine.size());
    // The server's members but those the operator removed, then the operator's additions.
    for (std::size_t i = 0; i < current.size(); ++i) {
        unsigned char& mark = marks[table.of[currentAt + i]];
        const bool removed = (mark & Shown) && !(mark & Mine);
        if (!removed && !(mark & Taken)) {
            mark |= Taken;
            merged.push_back(current[i]);
        }
    }
    for (std::size_t i = 0; i < mine.size(); ++i) {
        unsigned char& mark = marks[table.of[mineAt + i]];
        if (!(mark & Shown) && !(mark & Taken)) {
            mark |= Taken;
            merged.push_back(mine[i]);
        }
    }
    current.swap(merged);
}
template <typename T>
void merge(const std::vector<T>& shown, const std::vector<T>& mine, std::vector<T>& current)
{
    merge(shown, mine, current, IsId<T>{});
}

} // namespace NxMemberMerge
