// Internal kernels. Not part of the installed interface.
#pragma once
