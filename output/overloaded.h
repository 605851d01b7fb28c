#pragma once

namespace orvalo {

// One visitor made of several lambdas, each taking the alternatives it names.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

}  // namespace orvalo
