// Inlining that the record writers force where the compiler optimises: the compiled layouts and the
// field cursor are fast only when each field's write is folded into its layout's one function. An
// unoptimised build (the checked and thread-checked builds) gains nothing by it and spent over a
// minute a file inlining the layouts, so there the attribute gives way.
#pragma once

#if defined(__OPTIMIZE__)
#define VARNEL_FORCE_INLINE __attribute__((always_inline))
#else
#define VARNEL_FORCE_INLINE
#endif
