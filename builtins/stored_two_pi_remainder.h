// The remainder that large angles are replaced by before their tangent: the one of smallest
// magnitude against the stored 2π, as the x87's partial remainder (fprem1) gives it.
#pragma once

#include "langsupport/extended.h"

namespace triliza {

// 2π as stored: the extended real with significand 0xC90FDAA22168C23C and binary exponent 2.
inline constexpr std::uint64_t kStoredTwoPiSignificand = 0xC90FDAA22168C23C;

// x less the nearest whole multiple of the stored 2π, exactly, for a normal x with |x| >= 2^63;
// a zero remainder has x's sign.
Extended RemainderAgainstStoredTwoPi(Extended x);

}  // namespace triliza
