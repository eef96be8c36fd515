import flash.display.StageAlign;
import flash.display.StageScaleMode;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.SecurityErrorEvent;
import flash.net.URLLoader;
import flash.net.URLRequest;
import form.Description;
import form.FormView;
import form.Style;

/** Reads xmlfile, w and h from the FlashVars, loads the form description and shows the form. */
class Main {
	static function main() {
		var root = flash.Lib.current;
		var stage = root.stage;
		stage.scaleMode = StageScaleMode.NO_SCALE;
		stage.align = StageAlign.TOP_LEFT;
		stage.stageFocusRect = false;

		var parameters:Dynamic = root.loaderInfo.parameters;
		var xmlFile = parameter(parameters, "xmlfile", "myform.xml");
		var loader = new URLLoader();
		loader.addEventListener(Event.COMPLETE, function(_) {
			var form:Description;
			try {
				form = Description.parse(Std.string(loader.data));
			} catch (e:Dynamic) {
				problem("The form description " + xmlFile + " could not be read.");
				return;
			}
			var width = size(parameter(parameters, "w", ""), form.width);
			var height = size(parameter(parameters, "h", ""), form.height);
			root.addChild(new FormView(form, xmlFile, width, height));
		});
		loader.addEventListener(IOErrorEvent.IO_ERROR, function(_) problem("The form description " + xmlFile + " could not be loaded."));
		loader.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(_) problem("The form description " + xmlFile + " could not be loaded."));
		loader.load(new URLRequest(xmlFile));
	}

	static function parameter(parameters:Dynamic, name:String, fallback:String):String {
		var value:Dynamic = parameters == null ? null : Reflect.field(parameters, name);
		return value == null || Std.string(value) == "" ? fallback : Std.string(value);
	}

	static function size(text:String, fallback:Int):Int {
		var value = ~/^\s*\d+\s*$/.match(text) ? Std.parseInt(text) : null;
		return value != null && value > 0 ? value : fallback;
	}

	static function problem(text:String) {
		var field = Style.caption(text, Style.format("_sans", 12, 0x990000), true);
		field.x = 8;
		field.y = 8;
		flash.Lib.current.addChild(field);
	}
}
