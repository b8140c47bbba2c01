// Compiled only to make the precompiled headers that every test executable uses.
