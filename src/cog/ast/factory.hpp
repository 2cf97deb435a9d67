#pragma once

#include "cog/ast/node.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace tolm::cog::ast {

// Owns every node of one compile, in creation order, and destroys them in
// that order. Lists and other values that nodes point to live in storage
// nodes of their own.
class factory {
public:
    // Holds one value for nodes to point to; visits nothing.
    template <typename T>
    class value_storage_node : public node {
    public:
        T value;

        value_storage_node() = default;
        explicit value_storage_node(T value) : value(std::move(value)) {}
        void accept(visitor&) override {}
    };

    factory() = default;
    factory(factory const&) = delete;
    factory& operator=(factory const&) = delete;

    ~factory() {
        for (auto& n : nodes) {
            n.reset();
        }
    }

    // Creates a T from the arguments, with the location, and keeps it.
    template <typename T, typename... ArgT>
    T* make(text::location const& location, ArgT&&... args) {
        auto made = std::make_unique<T>(std::forward<ArgT>(args)...);
        made->location = location;
        T* const result = made.get();
        nodes.push_back(std::move(made)); // on failure, made still owns the node
        return result;
    }

    // A new empty list of pointers to T.
    template <typename T>
    std::vector<T*>* make_list() {
        return &make<value_storage_node<std::vector<T*>>>(text::location())->value;
    }

    std::size_t size() const { return nodes.size(); }

private:
    std::vector<std::unique_ptr<node>> nodes;
};

} // namespace tolm::cog::ast
