#pragma once

namespace tolm::utility {

// A begin and an end iterator, walkable with a range-for.
template <typename Iterator>
class range {
public:
    range(Iterator first, Iterator last) : first(first), last(last) {}

    Iterator begin() const { return first; }
    Iterator end() const { return last; }
    bool empty() const { return first == last; }

private:
    Iterator first;
    Iterator last;
};

} // namespace tolm::utility
