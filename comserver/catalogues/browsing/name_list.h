// A list of names kept end to end in one buffer: a list of many short names
// costs two allocations, not one per name.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// Names in the order appended, duplicates and empty names kept. A name is
// handed out as a view, valid until the list next changes.
class NameList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::u16string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string_view;

        const_iterator() = default;
        std::u16string_view operator*() const { return (*m_list)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

      private:
        friend class NameList;
        const_iterator(const NameList* list, size_t index) : m_list(list), m_index(index) {}

        const NameList* m_list = nullptr;
        size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::u16string_view;

    NameList() = default;
    NameList(std::initializer_list<std::u16string_view> names) {
        for (const std::u16string_view name : names) push_back(name);
    }

    bool operator==(const NameList&) const = default;

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    // The name at `index` < size().
    std::u16string_view operator[](size_t index) const {
        const size_t begin = index == 0 ? 0 : m_ends[index - 1];
        return std::u16string_view(m_units).substr(begin, m_ends[index] - begin);
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    void push_back(std::u16string_view name) {
        m_units += name;
        m_ends.push_back(m_units.size());
    }

    // Room for `names` more names of `units` code units in all.
    void reserve(size_t names, size_t units) {
        m_ends.reserve(m_ends.size() + names);
        m_units.reserve(m_units.size() + units);
    }

  private:
    std::u16string m_units;      // the names, end to end
    std::vector<size_t> m_ends;  // where each name ends in m_units
};

}  // namespace comserver
