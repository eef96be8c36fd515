package form;

import flash.events.Event;
import flash.events.HTTPStatusEvent;
import flash.events.IOErrorEvent;
import flash.events.SecurityErrorEvent;
import flash.net.URLLoader;
import flash.net.URLLoaderDataFormat;
import flash.net.URLRequest;
import flash.net.URLRequestMethod;
import flash.utils.ByteArray;
import form.HandlerAnswer.Outcome;

/** A field as sent; a masked one (a password) is not shown back to the visitor. */
typedef Entry = {name:String, value:String, ?masked:Bool};

/** One post of the visitor's entries to the form handler. */
class Submission {
	public static function urlencoded(entries:Array<Entry>):String {
		return [for (e in entries) StringTools.urlEncode(e.name) + "=" + StringTools.urlEncode(e.value)].join("&");
	}

	/** Header text of one part; quotes and line breaks in names are escaped as browsers do. */
	static function disposition(name:String):String {
		return "Content-Disposition: form-data; name=\"" + name.split("\r").join("%0D").split("\n").join("%0A").split("\"").join("%22") + "\"";
	}

	public static function multipart(entries:Array<Entry>, fileName:String, data:ByteArray, boundary:String):ByteArray {
		var body = new ByteArray();
		for (e in entries) {
			body.writeUTFBytes("--" + boundary + "\r\n" + disposition(e.name) + "\r\n\r\n");
			body.writeUTFBytes(e.value);
			body.writeUTFBytes("\r\n");
		}
		var quoted = fileName.split("\r").join("%0D").split("\n").join("%0A").split("\"").join("%22");
		body.writeUTFBytes("--" + boundary + "\r\n" + disposition("_upload") + "; filename=\"" + quoted + "\"\r\n"
			+ "Content-Type: application/octet-stream\r\n\r\n");
		body.writeBytes(data, 0, data.length);
		body.writeUTFBytes("\r\n--" + boundary + "--\r\n");
		return body;
	}

	/** Lower case only: some players lower-case the content type, boundary included. */
	public static function boundary():String {
		var text = "----formboundary";
		for (i in 0...16)
			text += "0123456789abcdef".charAt(Std.random(16));
		return text;
	}

	/** Loads the request and calls done once with the answer's text, or null when it failed. */
	public static function load(request:URLRequest, done:Null<String>->Void) {
		var loader = new URLLoader();
		loader.dataFormat = URLLoaderDataFormat.TEXT;
		var status = 0;
		var finished = false;
		var finish = function(body:Null<String>) {
			if (finished)
				return;
			finished = true;
			done(body);
		};
		loader.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(e:HTTPStatusEvent) status = e.status);
		loader.addEventListener(Event.COMPLETE, function(_) {
			// Players that cannot tell the status report 0; only another known status fails.
			finish(status != 0 && status != 200 ? null : Std.string(loader.data));
		});
		loader.addEventListener(IOErrorEvent.IO_ERROR, function(_) finish(null));
		loader.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(_) finish(null));
		try {
			loader.load(request);
		} catch (e:Dynamic) {
			finish(null);
		}
	}

	public static function send(url:String, entries:Array<Entry>, fileName:String, data:ByteArray, done:Outcome->Void) {
		var request = new URLRequest(url);
		request.method = URLRequestMethod.POST;
		if (data != null) {
			var mark = boundary();
			request.contentType = "multipart/form-data; boundary=" + mark;
			request.data = multipart(entries, fileName, data, mark);
		} else {
			request.contentType = "application/x-www-form-urlencoded";
			request.data = urlencoded(entries);
		}
		load(request, function(body) done(HandlerAnswer.outcome(body)));
	}
}
