package form;

/** One record of the description file: an element's attributes and, for choices, its items. */
class Record {
	public var kind(default, null):String;
	public var node(default, null):Xml;

	public function new(node:Xml) {
		this.node = node;
		kind = node.nodeName.toLowerCase();
	}

	public function text(name:String, fallback:String = ""):String {
		var value = node.get(name);
		return value == null ? fallback : value;
	}

	public function int(name:String, fallback:Int):Int {
		var value = node.get(name);
		if (value == null || !~/^\s*-?\d+\s*$/.match(value))
			return fallback;
		var parsed = Std.parseInt(StringTools.trim(value));
		return parsed == null ? fallback : parsed;
	}

	/** The writer spells every flag in lower case; anything else is off. */
	public function flag(name:String, on:String = "true"):Bool {
		return node.get(name) == on;
	}

	public function colour(name:String, fallback:Int):Int {
		return Record.parseColour(node.get(name), fallback);
	}

	public var name(get, never):String;

	function get_name()
		return text("name");

	public var x(get, never):Int;

	function get_x()
		return int("x", 0);

	public var y(get, never):Int;

	function get_y()
		return int("y", 0);

	public var w(get, never):Int;

	function get_w()
		return int("w", 100);

	public var h(get, never):Int;

	function get_h()
		return int("h", kind == "textinput" ? 22 : 20);

	/** Item texts in order; child names are compared in lower case, as the designer reads them. */
	public function items():Array<String> {
		var out = [];
		for (child in node.elements())
			if (child.nodeName.toLowerCase() == "item") {
				var value = child.get("name");
				out.push(value == null ? "" : value);
			}
		return out;
	}

	/** "0x" and "#" forms, and bare hexadecimal digits. */
	public static function parseColour(value:String, fallback:Int):Int {
		if (value == null)
			return fallback;
		var digits = StringTools.trim(value);
		if (StringTools.startsWith(digits, "#"))
			digits = digits.substr(1);
		else if (StringTools.startsWith(digits.toLowerCase(), "0x"))
			digits = digits.substr(2);
		if (!~/^[0-9a-fA-F]{1,6}$/.match(digits))
			return fallback;
		var parsed = Std.parseInt("0x" + digits);
		return parsed == null ? fallback : parsed;
	}
}
