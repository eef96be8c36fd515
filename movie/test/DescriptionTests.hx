import form.Description;
import form.Record;

/** Colours, records and the form as the movie reads them from the description file. */
class DescriptionTests {
	static inline var FALLBACK = 0x123456;

	public static function run(checks:Checks) {
		colours(checks);
		records(checks);
		formSettings(checks);
		formChildren(checks);
		unreadableDescriptions(checks);
	}

	static function colours(checks:Checks) {
		var cases:Array<{what:String, text:Null<String>, colour:Int}> = [
			{what: "the designer's 0x form", text: "0xFF8800", colour: 0xFF8800},
			{what: "the # form", text: "#ff8800", colour: 0xFF8800},
			{what: "bare digits", text: "FF8800", colour: 0xFF8800},
			{what: "an upper-case prefix", text: "0Xabcdef", colour: 0xABCDEF},
			{what: "spaces around", text: "  #00FF00\t", colour: 0x00FF00},
			{what: "fewer digits are a number, not a shorthand", text: "#FFF", colour: 0x000FFF},
			{what: "black is a colour, not a missing one", text: "0x000000", colour: 0},
			{what: "no attribute", text: null, colour: FALLBACK},
			{what: "an empty attribute", text: "", colour: FALLBACK},
			{what: "a prefix alone", text: "0x", colour: FALLBACK},
			{what: "seven digits", text: "#1234567", colour: FALLBACK},
			{what: "a letter past F", text: "0x12G456", colour: FALLBACK},
			{what: "a colour's name", text: "red", colour: FALLBACK},
			{what: "a sign", text: "-0x10", colour: FALLBACK},
			{what: "a space inside", text: "0x 12", colour: FALLBACK},
			{what: "two prefixes", text: "##123456", colour: FALLBACK},
		];
		for (c in cases)
			checks.equal("colour: " + c.what, Record.parseColour(c.text, FALLBACK), c.colour);
	}

	static function record(xml:String):Record {
		return new Record(Xml.parse(xml).firstElement());
	}

	static function records(checks:Checks) {
		var input = record('<TextInput name="Full Name" x=" 12 " y="-5" w="12px" h="" fontsize="+9" fontbold="True" '
			+ 'fontitalic="italic" fontcolor="#8B1A1A" bkcolor="nope" note="a &amp; b"/>');
		checks.equal("record: the kind is read in lower case", input.kind, "textinput");
		checks.equal("record: a text", input.name, "Full Name");
		checks.equal("record: an entity in a text", input.text("note"), "a & b");
		checks.equal("record: a missing text", input.text("value", "none"), "none");
		checks.equal("record: a number with spaces", input.x, 12);
		checks.equal("record: a negative number", input.y, -5);
		checks.equal("record: a number with a unit", input.w, 100);
		checks.equal("record: an empty number", input.h, 22);
		checks.equal("record: a number with a plus sign", input.int("fontsize", 10), 10);
		checks.equal("record: flags are spelt in lower case", input.flag("fontbold", "bold"), false);
		checks.equal("record: a flag with its own word", input.flag("fontitalic", "italic"), true);
		checks.equal("record: a missing flag", input.flag("required"), false);
		checks.equal("record: a colour", input.colour("fontcolor", FALLBACK), 0x8B1A1A);
		checks.equal("record: a colour that cannot be read", input.colour("bkcolor", FALLBACK), FALLBACK);

		var label = record('<label/>');
		checks.equal("record: the size of another element", [label.x, label.y, label.w, label.h], [0, 0, 100, 20]);

		var list = record('<combobox><item name="Red"/><ITEM name="Green"/><item/><other name="x"/>text<item name="a;b=c"/></combobox>');
		checks.equal("record: items in order, an item without a name empty", list.items(), ["Red", "Green", "", "a;b=c"]);
		checks.equal("record: no items", label.items(), []);
	}

	static function formSettings(checks:Checks) {
		var form = Description.parse('<?xml version="1.0" encoding="UTF-8"?>\r\n'
			+ '<form url="order.php" window="_blank" fontname="Verdana" width=" 460 " height="520" bkcolor="0xE8F0FF" '
			+ 'outlinecolor="0x2C4E78" fontcolor="0x1A1A1A" themecolor="0xFFD24D" fontcolor2="#8B1A1A" bkcolor2="#FFF3C4" '
			+ 'includeresults="TRUE" reqmessage="Please fill in the fields marked *" transition="2"></form>');
		checks.equal("form: every setting",
			[form.url, form.window, form.fontName, form.reqMessage],
			["order.php", "_blank", "Verdana", "Please fill in the fields marked *"]);
		checks.equal("form: its numbers", [form.width, form.height, form.transition], [460, 520, 2]);
		checks.equal("form: its colours",
			[form.bkColor, form.outlineColor, form.fontColor, form.themeColor, form.fontColor2, form.bkColor2],
			[0xE8F0FF, 0x2C4E78, 0x1A1A1A, 0xFFD24D, 0x8B1A1A, 0xFFF3C4]);
		checks.equal("form: includeresults in any case", form.includeResults, true);

		var bare = Description.parse('<form/>');
		checks.equal("form: the defaults",
			[bare.url, bare.window, bare.fontName, bare.reqMessage, bare.thankYouMessage, bare.thankYouPage, bare.backgroundImage],
			["", "_self", "", "", "", "", ""]);
		checks.equal("form: the default numbers", [bare.width, bare.height, bare.transition], [200, 200, 0]);
		checks.equal("form: the default colours",
			[bare.bkColor, bare.outlineColor, bare.fontColor, bare.themeColor, bare.fontColor2, bare.bkColor2],
			[0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFF99, 0x000000, 0xFFFFFF]);
		checks.equal("form: nothing to send", [bare.records.length, bare.hidden.length, bare.includeResults ? 1 : 0], [0, 0, 0]);

		var odd = Description.parse('<form width="-5" height="12px" transition="" includeresults="yes" bkcolor="white"/>');
		checks.equal("form: sizes that cannot be read", [odd.width, odd.height, odd.transition], [200, 200, 0]);
		checks.equal("form: includeresults other than true", odd.includeResults, false);
		checks.equal("form: a colour that cannot be read", odd.bkColor, 0xFFFFFF);
	}

	static function formChildren(checks:Checks) {
		var form = Description.parse('<form>'
			+ '<hidden name="thankyoumessage" value="Thanks!"></hidden>'
			+ '<hidden name="mailto" value="owner;example=com"/>'
			+ '<hidden name="subject" value="Order"/>'
			+ '<TextInput name="Name"/>'
			+ '<HIDDEN name="source" value="web"/>'
			+ '<hidden value="no name"/>'
			+ '<hidden name="empty"/>'
			+ '<frame name="unknown"/>'
			+ '<bkimage image="linen.jpg"/>'
			+ '<image name="logo"/>'
			+ '<submitbutton name="Send"/>'
			+ '<hidden name="thankyoupage" value="thanks.html"/>'
			+ '</form>');
		checks.equal("form: the thank-you message and page", [form.thankYouMessage, form.thankYouPage], ["Thanks!", "thanks.html"]);
		checks.equal("form: the user's hidden fields in order, the handler's own left out",
			[for (h in form.hidden) h.name + "=" + h.value], ["source=web", "=no name", "empty="]);
		checks.equal("form: the background picture", form.backgroundImage, "linen.jpg");
		checks.equal("form: element records in file order, unknown ones left out", [for (r in form.records) r.kind],
			["textinput", "image", "submitbutton"]);

		var noPicture = Description.parse('<form><bkimage/></form>');
		checks.equal("form: a background record without a picture", noPicture.backgroundImage, "");
	}

	static function unreadableDescriptions(checks:Checks) {
		var cases = [
			{what: "an empty file", text: ""},
			{what: "text only", text: "not a description"},
			{what: "another root", text: '<forms><textinput/></forms>'},
			{what: "the root in capitals", text: '<FORM/>'},
			{what: "a cut-off file", text: '<form width="300"><textinput name="a"'},
			{what: "an element left open", text: '<form><textinput></form>'},
			{what: "a repeated attribute", text: '<form width="1" width="2"/>'},
		];
		for (c in cases)
			checks.throws("form: " + c.what, function() Description.parse(c.text));
	}
}
