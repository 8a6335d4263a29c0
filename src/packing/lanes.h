#pragma once

namespace cercles::packing {

// The penalty's loops go four circles or pairs at a time where the processor can (AVX2),
// with the same results to the last bit as one by one, which every processor can do.
enum class Lanes { Widest, OneByOne };

} // namespace cercles::packing
