package form;

/** The form as the description file gives it: root settings, element records, hidden records. */
class Description {
	public var url:String;
	public var window:String;
	public var fontName:String;
	public var width:Int;
	public var height:Int;
	public var bkColor:Int;
	public var outlineColor:Int;
	public var fontColor:Int;
	public var themeColor:Int;
	public var fontColor2:Int;
	public var bkColor2:Int;
	public var includeResults:Bool;
	public var reqMessage:String;
	public var transition:Int;
	public var thankYouMessage:String = "";
	public var thankYouPage:String = "";
	public var backgroundImage:String = "";

	/** Element records in file order; image records included, hidden records not. */
	public var records:Array<Record> = [];

	/** The user's hidden fields, sent after the elements. */
	public var hidden:Array<{name:String, value:String}> = [];

	static var ELEMENTS = [
		"textinput", "textarea", "checkbox", "radiobutton", "label", "combobox", "list", "submitbutton", "browsebutton", "image"
	];

	public function new() {}

	public static function parse(text:String):Description {
		var doc = Xml.parse(text);
		var root = doc.firstElement();
		if (root == null || root.nodeName != "form")
			throw "The form description has no form element.";
		var form = new Description();
		var attr = function(name:String, fallback:String) {
			var value = root.get(name);
			return value == null ? fallback : value;
		};
		var number = function(name:String, fallback:Int) {
			var value = root.get(name);
			var parsed = value == null ? null : Std.parseInt(value);
			return parsed == null || !~/^\s*\d+\s*$/.match(value) ? fallback : parsed;
		};
		form.url = attr("url", "");
		form.window = attr("window", "_self");
		form.fontName = attr("fontname", "");
		form.width = number("width", 200);
		form.height = number("height", 200);
		form.bkColor = Record.parseColour(root.get("bkcolor"), 0xFFFFFF);
		form.outlineColor = Record.parseColour(root.get("outlinecolor"), 0xFFFFFF);
		form.fontColor = Record.parseColour(root.get("fontcolor"), 0x000000);
		form.themeColor = Record.parseColour(root.get("themecolor"), 0xFFFF99);
		form.fontColor2 = Record.parseColour(root.get("fontcolor2"), 0x000000);
		form.bkColor2 = Record.parseColour(root.get("bkcolor2"), 0xFFFFFF);
		form.includeResults = attr("includeresults", "false").toLowerCase() == "true";
		form.reqMessage = attr("reqmessage", "");
		form.transition = number("transition", 0);

		for (child in root.elements()) {
			var kind = child.nodeName.toLowerCase();
			if (kind == "hidden") {
				var name = child.get("name");
				var value = child.get("value");
				if (name == null)
					name = "";
				if (value == null)
					value = "";
				switch (name) {
					case "thankyoumessage":
						form.thankYouMessage = value;
					case "thankyoupage":
						form.thankYouPage = value;
					case "mailto", "subject":
					// the handler reads these from the file itself
					default:
						form.hidden.push({name: name, value: value});
				}
			} else if (kind == "bkimage") {
				var image = child.get("image");
				if (image != null)
					form.backgroundImage = image;
			} else if (ELEMENTS.indexOf(kind) >= 0) {
				form.records.push(new Record(child));
			}
		}
		return form;
	}
}
