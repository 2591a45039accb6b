// Internal kernels; see mtx4d_kernels.h.
