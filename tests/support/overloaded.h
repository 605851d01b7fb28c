#pragma once

namespace orvalo {

// One visitor made of several lambdas, each taking the alternatives it names.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers that do not yet deduce an aggregate's arguments themselves.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace orvalo
