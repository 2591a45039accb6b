// Internal kernels; see solver_kernels.h.
