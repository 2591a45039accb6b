// Internal kernels; see box3d_kernels.h.
