#include "checker/CheckCalcs.h"

namespace provana::checker {

std::vector<model::Item> checkItems(const std::vector<model::Item>& items) {
    // Placeholder until the checker lands; the checker module replaces this
    // body. Items pass unchecked.
    return items;
}

}  // namespace provana::checker
