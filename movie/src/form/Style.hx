package form;

import flash.text.Font;
import flash.text.TextField;
import flash.text.TextFieldAutoSize;
import flash.text.TextFieldType;
import flash.text.TextFormat;

/** Fonts and the few fixed colours of the form's controls. */
class Style {
	public static inline var EDGE_DARK = 0x77776F;
	public static inline var EDGE_MID = 0x99998F;
	public static inline var EDGE_LIGHT = 0xDDDDD5;
	public static inline var BUTTON_FACE = 0xF8F8F8;
	public static inline var BUTTON_HOVER = 0xECECEC;
	public static inline var SELECTION = 0x3875D7;
	public static inline var SELECTION_TEXT = 0xFFFFFF;

	// Faces that browsers and players commonly have; anything else becomes the device sans-serif.
	static var COMMON_FACES = [
		"arial", "arial black", "helvetica", "verdana", "tahoma", "trebuchet ms", "century gothic", "comic sans ms", "impact",
		"lucida sans unicode", "lucida grande", "segoe ui", "calibri", "georgia", "times new roman", "times", "palatino linotype",
		"book antiqua", "garamond", "cambria", "courier new", "courier", "lucida console", "_sans", "_serif", "_typewriter"
	];
	static var deviceFaces:Array<String>;

	public static function face(name:String):String {
		if (name == null || StringTools.trim(name) == "")
			return "_sans";
		var key = StringTools.trim(name).toLowerCase();
		if (COMMON_FACES.indexOf(key) >= 0)
			return StringTools.trim(name);
		if (deviceFaces == null) {
			deviceFaces = [];
			try {
				for (font in Font.enumerateFonts(true))
					deviceFaces.push(font.fontName.toLowerCase());
			} catch (e:Dynamic) {}
		}
		return deviceFaces.indexOf(key) >= 0 ? StringTools.trim(name) : "_sans";
	}

	public static function format(fontName:String, size:Int, colour:Int, bold = false, italic = false):TextFormat {
		return new TextFormat(face(fontName), size, colour, bold, italic);
	}

	/** A record's own font: face, colour, size and style attributes. */
	public static function recordFormat(record:Record, form:Description, defaultSize:Int):TextFormat {
		var fontName = record.text("fontname");
		if (fontName == "")
			fontName = form.fontName;
		return format(fontName, record.int("fontsize", defaultSize), record.colour("fontcolor", form.fontColor), record.flag("fontbold", "bold"),
			record.flag("fontitalic", "italic"));
	}

	/** Static, unselectable text that lets clicks through to its owner. */
	public static function caption(text:String, format:TextFormat, multiline = false):TextField {
		var field = new TextField();
		field.defaultTextFormat = format;
		field.selectable = false;
		field.mouseEnabled = false;
		field.tabEnabled = false;
		field.multiline = multiline;
		field.wordWrap = false;
		field.autoSize = TextFieldAutoSize.LEFT;
		field.text = text;
		return field;
	}

	public static function input(format:TextFormat):TextField {
		var field = new TextField();
		field.type = TextFieldType.INPUT;
		field.defaultTextFormat = format;
		field.selectable = true;
		return field;
	}

	/** The sunken box of the text fields, drop-downs and lists. */
	public static function sunkenBox(g:flash.display.Graphics, w:Float, h:Float, fill:Int) {
		g.clear();
		g.lineStyle();
		g.beginFill(fill);
		g.drawRect(0, 0, w, h);
		g.endFill();
		g.beginFill(EDGE_MID);
		g.drawRect(0, 0, 1, h);
		g.drawRect(w - 1, 0, 1, h);
		g.endFill();
		g.beginFill(EDGE_DARK);
		g.drawRect(1, 0, w - 2, 1);
		g.endFill();
		g.beginFill(EDGE_LIGHT);
		g.drawRect(1, h - 1, w - 2, 1);
		g.drawRect(1, 1, w - 2, 1);
		g.endFill();
	}
}
