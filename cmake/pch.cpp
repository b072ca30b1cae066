// The owner of a shared precompiled header (cmake/modules.cmake): nothing of its own.
