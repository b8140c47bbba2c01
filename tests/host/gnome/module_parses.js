// Checks that a GNOME Shell 45+ extension module parses: outside the shell
// its imports cannot be resolved, which is only reported after the whole
// module has been parsed, so anything but a syntax error passes.
const [path] = ARGV;
try {
    await import(`file://${path}`);
} catch (error) {
    if (error instanceof SyntaxError) {
        printerr(`${path}: ${error}`);
        imports.system.exit(1);
    }
    print(`${path} parses (loading stopped at: ${error.message})`);
}
