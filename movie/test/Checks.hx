/** Counts checks and prints each one that fails, so that one run shows every fault. */
class Checks {
	var passed = 0;
	var failed = 0;

	public function new() {}

	/** Values compare by their printed form: enums with their arguments, arrays item by item. */
	public function equal(what:String, actual:Dynamic, expected:Dynamic) {
		if (Std.string(actual) == Std.string(expected)) {
			passed++;
		} else {
			failed++;
			Sys.println('FAIL $what: expected ${Std.string(expected)}, got ${Std.string(actual)}');
		}
	}

	public function throws(what:String, action:Void->Void) {
		var thrown = false;
		try {
			action();
		} catch (e:Dynamic) {
			thrown = true;
		}
		equal(what + " is refused", thrown, true);
	}

	/** Prints the count and ends the run, with a failing status when any check failed. */
	public function finish() {
		Sys.println('$passed passed, $failed failed');
		Sys.exit(failed == 0 ? 0 : 1);
	}
}
