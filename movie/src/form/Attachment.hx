package form;

import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.net.FileReference;
import flash.utils.ByteArray;

/**
	The file picked with the browse button. Its bytes are read in the movie so that the request
	keeps the handler's field order; a player that cannot read files sends the form without it.
**/
class Attachment {
	/** The handler refuses larger files. */
	public static inline var MAX_BYTES = 2097152;

	public var name(default, null):String = "";
	public var data(default, null):ByteArray;
	public var loading(default, null):Bool = false;
	public var onChange:Void->Void;
	public var onProblem:String->Void;

	var file:FileReference;

	public function new() {}

	public static function available():Bool {
		try {
			return new FileReference() != null;
		} catch (e:Dynamic) {
			return false;
		}
	}

	public function browse() {
		try {
			file = new FileReference();
			file.addEventListener(Event.SELECT, onSelect);
			file.browse();
		} catch (e:Dynamic) {
			report("Files cannot be chosen here.");
		}
	}

	function onSelect(_) {
		var picked = file;
		var size:Float = -1;
		try {
			size = picked.size;
		} catch (e:Dynamic) {}
		if (size > MAX_BYTES) {
			clear();
			report("The file is larger than 2 MB.");
			return;
		}
		name = picked.name;
		data = null;
		loading = true;
		picked.addEventListener(Event.COMPLETE, function(_) {
			if (picked != file)
				return;
			loading = false;
			if (picked.data != null && picked.data.length > MAX_BYTES) {
				clear();
				report("The file is larger than 2 MB.");
				return;
			}
			data = picked.data;
			changed();
		});
		picked.addEventListener(IOErrorEvent.IO_ERROR, function(_) {
			if (picked != file)
				return;
			loading = false;
			changed();
		});
		changed();
		try {
			picked.load();
		} catch (e:Dynamic) {
			loading = false;
		}
	}

	public function clear() {
		file = null;
		loading = false;
		name = "";
		data = null;
		changed();
	}

	function changed() {
		if (onChange != null)
			onChange();
	}

	function report(text:String) {
		if (onProblem != null)
			onProblem(text);
	}
}
