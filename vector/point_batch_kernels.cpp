// Internal kernels; see point_batch_kernels.h.
