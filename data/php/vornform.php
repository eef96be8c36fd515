<?php
// Form handler published beside a form's description file. The movie posts the visitor's
// entries here; this mails them, can log them, and answers in the movie's urlencoded protocol.

// Publishing puts the results file name here; the designer reads it back from this line.
$saveFile = '[FILENAME]';

// Warnings go to the server's log: the movie must only ever see the protocol's answer.
ini_set('display_errors', '0');
ini_set('log_errors', '1');
error_reporting(E_ALL);
libxml_use_internal_errors(true);

const MAX_REQUEST_BYTES = 3145728;
const MAX_FIELDS = 200;
const MAX_FIELD_CHARS = 10000;
const MAX_UPLOAD_BYTES = 2097152;
const MAX_DESCRIPTION_BYTES = 1048576;
const DEFAULT_REQUIRED_MESSAGE = 'One or More Fields are Required';
const SAFE_RESULT_EXTENSIONS = ['', 'txt', 'csv', 'tsv', 'log', 'dat'];

function answer(array $fields, int $status = 200): never
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    header('Cache-Control: no-store');
    header('X-Content-Type-Options: nosniff');
    echo http_build_query($fields, '', '&', PHP_QUERY_RFC3986);
    exit;
}

function refuse(string $message, int $status = 200): never
{
    answer(['result' => 'error', 'message' => $message], $status);
}

function logProblem(string $text): void
{
    error_log('form handler: ' . $text);
}

// Flash sends UTF-8; anything else is taken for Latin-1 rather than dropped.
function asUtf8(string $text): string
{
    return preg_match('//u', $text) ? $text : (string) iconv('ISO-8859-1', 'UTF-8', $text);
}

function charCount(string $text): int
{
    return strlen($text) <= MAX_FIELD_CHARS ? strlen($text) : (int) preg_match_all('/./su', $text);
}

// Header values lose every control character, so no value can start a header of its own.
function oneLine(string $text): string
{
    return trim(preg_replace('/[\x00-\x1F\x7F]+/', ' ', $text));
}

function encodeHeader(string $text): string
{
    if (!preg_match('/[^\x20-\x7E]/', $text)) {
        return $text;
    }
    $words = [];
    $chunk = '';
    foreach (preg_split('//u', $text, -1, PREG_SPLIT_NO_EMPTY) as $char) {
        if (strlen($chunk) + strlen($char) > 45) {
            $words[] = $chunk;
            $chunk = '';
        }
        $chunk .= $char;
    }
    $words[] = $chunk;
    return implode(' ', array_map(fn ($w) => '=?UTF-8?B?' . base64_encode($w) . '?=', $words));
}

function isEmail(string $text): bool
{
    return filter_var($text, FILTER_VALIDATE_EMAIL) !== false;
}

function unmaskEmail(string $text): string
{
    return strtr($text, ';=', '@.');
}

// ---- Request -------------------------------------------------------------------------------

// Urlencoded bodies are split here so that names keep their spaces and dots.
function urlencodedFields(): array
{
    $raw = (string) file_get_contents('php://input', false, null, 0, MAX_REQUEST_BYTES + 1);
    if (strlen($raw) > MAX_REQUEST_BYTES) {
        refuse('The form data is larger than 3 MB.');
    }
    $pairs = [];
    foreach (explode('&', $raw) as $piece) {
        if ($piece === '') {
            continue;
        }
        [$name, $value] = array_pad(explode('=', $piece, 2), 2, '');
        $pairs[] = [asUtf8(urldecode($name)), asUtf8(urldecode($value))];
    }
    return $pairs;
}

// Every string PHP filed under $_POST, wherever brackets in a name nested it.
function leaves(array $values): array
{
    $found = [];
    array_walk_recursive($values, function ($value) use (&$found) {
        $found[] = (string) $value;
    });
    return $found;
}

// PHP files a multipart field under a changed key: leading spaces go, spaces and dots become
// underscores and brackets open arrays. Follows the same rules to find a field by its name.
function multipartValue(string $name): ?string
{
    $name = ltrim($name, ' ');
    $open = strpos($name, '[');
    $base = strtr($open === false ? $name : substr($name, 0, $open), ' .', '__');
    if ($base === '') {
        return null;
    }
    $close = $open === false ? false : strpos($name, ']', $open);
    if ($open === false || $close === false) {
        $key = $open === false ? $base : $base . '_' . strtr(substr($name, $open + 1), ' .[', '___');
        $value = $_POST[$key] ?? null;
        return is_string($value) ? asUtf8($value) : null;
    }
    $value = $_POST[$base] ?? null;
    $rest = substr($name, $open);
    while (is_array($value) && preg_match('/^\[([^\]]*)\]/', $rest, $m)) {
        $value = $m[1] === '' ? reset($value) : ($value[$m[1]] ?? null);
        $rest = substr($rest, strlen($m[0]));
    }
    return is_string($value) ? asUtf8($value) : null;
}

final class Request
{
    private array $byName = [];

    public function __construct(private bool $multipart)
    {
        if ($multipart) {
            $values = leaves($_POST);
            $texts = array_map('asUtf8', array_merge(array_map('strval', array_keys($_POST)), $values));
            $count = count($values) + count($_FILES);
        } else {
            $texts = [];
            foreach (urlencodedFields() as [$name, $value]) {
                $this->byName[$name] = $value;
                array_push($texts, $name, $value);
            }
            $count = intdiv(count($texts), 2);
        }
        if ($count > MAX_FIELDS) {
            refuse('The form sent more than ' . MAX_FIELDS . ' fields.');
        }
        foreach ($texts as $text) {
            if (charCount($text) > MAX_FIELD_CHARS) {
                refuse('A field is longer than ' . MAX_FIELD_CHARS . ' characters.');
            }
        }
    }

    public function get(string $name): ?string
    {
        return $this->multipart ? multipartValue($name) : ($this->byName[$name] ?? null);
    }
}

// ---- Description file ----------------------------------------------------------------------

function descriptionPath(?string $name): string
{
    $valid = $name !== null && preg_match('/^[^\/\\\\\x00-\x1F.][^\/\\\\\x00-\x1F]*\.xml\z/i', $name);
    $path = __DIR__ . '/' . $name;
    if (!$valid || !is_file($path)) {
        refuse('The form description could not be found.');
    }
    return $path;
}

function itemTexts(DOMElement $record, bool $masked): array
{
    $items = [];
    foreach ($record->childNodes as $child) {
        if ($child instanceof DOMElement && strtolower($child->nodeName) === 'item') {
            $text = $child->getAttribute('name');
            $items[] = $masked ? unmaskEmail($text) : $text;
        }
    }
    return $items;
}

// "Label:address" items of a contact drop-down; the address may be missing or invalid.
function contactItem(string $item): array
{
    $colon = strrpos($item, ':');
    if ($colon === false) {
        return [$item, null];
    }
    $address = trim(substr($item, $colon + 1));
    return [substr($item, 0, $colon), isEmail($address) ? $address : null];
}

// Reads what the handler needs, in the order and with the rules of the designer's own reader.
function readDescription(string $path): array
{
    $xml = file_get_contents($path, false, null, 0, MAX_DESCRIPTION_BYTES + 1);
    // A document type could pull in entities from elsewhere; the designer never writes one.
    if ($xml === false || strlen($xml) > MAX_DESCRIPTION_BYTES || stripos($xml, '<!DOCTYPE') !== false) {
        refuse('The form description could not be read.');
    }
    $doc = new DOMDocument();
    if (!$doc->loadXML($xml, LIBXML_NONET) || $doc->documentElement === null
        || $doc->documentElement->nodeName !== 'form') {
        refuse('The form description could not be read.');
    }
    $root = $doc->documentElement;
    $form = [
        'emailUser' => strtolower($root->getAttribute('emailuser')) === 'true',
        'reqMessage' => $root->getAttribute('reqmessage'),
        'autoResponse' => $root->getAttribute('autoresponse'),
        'mailTo' => '', 'subject' => '', 'page' => '',
        'emailBox' => null, 'fields' => [], 'hidden' => [],
    ];
    $groups = [];
    $contactSeen = false;
    foreach ($root->childNodes as $record) {
        if (!$record instanceof DOMElement) {
            continue;
        }
        $name = $record->getAttribute('name');
        switch (strtolower($record->nodeName)) {
            case 'hidden':
                $value = $record->getAttribute('value');
                match ($name) {
                    'mailto' => $form['mailTo'] = unmaskEmail($value),
                    'subject' => $form['subject'] = $value,
                    'thankyoupage' => $form['page'] = $value,
                    'thankyoumessage' => null,
                    default => $form['hidden'][] = [$name, $value],
                };
                break;
            case 'textinput':
            case 'textarea':
                $form['fields'][] = ['kind' => 'text', 'name' => $name,
                    'required' => $record->getAttribute('required') === 'true'];
                if ($form['emailBox'] === null && $record->getAttribute('emailbox') === 'true'
                    && strtolower($record->nodeName) === 'textinput') {
                    $form['emailBox'] = $name;
                }
                break;
            case 'checkbox':
                $form['fields'][] = ['kind' => 'choice', 'name' => $name, 'choices' => ['checked']];
                break;
            case 'radiobutton':
                $group = $record->getAttribute('groupname');
                $group = $group === '' ? $name : $group;
                if (!isset($groups[$group])) {
                    $groups[$group] = count($form['fields']);
                    $form['fields'][] = ['kind' => 'choice', 'name' => $group, 'choices' => []];
                }
                $form['fields'][$groups[$group]]['choices'][] = $record->getAttribute('value');
                break;
            case 'combobox':
            case 'list':
                $contact = strtolower($record->nodeName) === 'combobox'
                    && $record->getAttribute('isemail') === 'true';
                $items = itemTexts($record, $contact);
                if ($contact && !$contactSeen) {
                    $contactSeen = true;
                    $form['fields'][] = ['kind' => 'contact', 'name' => $name,
                        'items' => array_map('contactItem', $items)];
                } else {
                    $labels = $contact ? array_map(fn ($i) => contactItem($i)[0], $items) : $items;
                    $form['fields'][] = ['kind' => 'choice', 'name' => $name, 'choices' => $labels];
                }
                break;
            case 'submitbutton':
            case 'browsebutton':
                if ($record->getAttribute('isbrowse') === 't') {
                    $form['fields'][] = ['kind' => 'upload', 'name' => $name];
                }
                break;
        }
    }
    return $form;
}

// ---- Submission ----------------------------------------------------------------------------

function uploadedFile(): string
{
    $file = $_FILES['_upload'] ?? null;
    if (!is_array($file) || !is_string($file['name'] ?? null) || $file['error'] === UPLOAD_ERR_NO_FILE) {
        return '';
    }
    if (in_array($file['error'], [UPLOAD_ERR_INI_SIZE, UPLOAD_ERR_FORM_SIZE], true)
        || $file['size'] > MAX_UPLOAD_BYTES) {
        refuse('The attached file is larger than 2 MB.');
    }
    if ($file['error'] !== UPLOAD_ERR_OK || !is_uploaded_file($file['tmp_name'])) {
        refuse('The attached file could not be received.');
    }
    $name = oneLine(asUtf8(basename(strtr($file['name'], '\\', '/'))));
    return sprintf('%s (%d bytes)', $name, $file['size']);
}

// Values of the element fields, in order; what the description does not offer counts as empty.
function collectValues(array $form, Request $request, ?string &$recipient): array
{
    $values = [];
    foreach ($form['fields'] as $field) {
        $sent = $request->get($field['name']);
        switch ($field['kind']) {
            case 'text':
                $value = str_replace(["\r\n", "\r"], "\n", $sent ?? '');
                if ($field['required'] && trim($value) === '') {
                    refuse($form['reqMessage'] !== '' ? $form['reqMessage'] : DEFAULT_REQUIRED_MESSAGE);
                }
                break;
            case 'choice':
                $value = in_array($sent, $field['choices'], true) ? $sent : '';
                break;
            case 'contact':
                $index = $request->get('_recipient');
                $value = '';
                if ($index !== null) {
                    if (!preg_match('/^\d{1,6}\z/', $index) || (int) $index >= count($field['items'])) {
                        refuse('The chosen recipient is not on this form.');
                    }
                    [$value, $recipient] = $field['items'][(int) $index];
                }
                break;
            case 'upload':
                $value = uploadedFile();
                break;
        }
        $values[] = [$field['name'], $value];
    }
    return $values;
}

function bodyText(string $text, string $indent = ''): string
{
    return str_replace("\n", "\r\n" . $indent, str_replace(["\r\n", "\r"], "\n", $text));
}

// Continuation lines are indented so that no value can pass for a line of its own.
function resultsText(array $values): string
{
    $lines = [];
    foreach ($values as [$name, $value]) {
        $lines[] = $value === '' ? $name . ':' : $name . ': ' . bodyText($value, '  ');
    }
    return implode("\r\n", $lines) . "\r\n";
}

function ownAddress(): string
{
    $host = preg_replace('/[^a-z0-9.-]/', '', strtolower((string) ($_SERVER['SERVER_NAME'] ?? '')));
    $host = preg_replace('/^www\./', '', trim($host, '.-'));
    return 'noreply@' . ($host !== '' ? $host : 'localhost');
}

function sendMail(string $to, string $subject, string $body, ?string $replyTo): bool
{
    $headers = [
        'From: ' . ownAddress(),
        'MIME-Version: 1.0',
        'Content-Type: text/plain; charset=UTF-8',
        'Content-Transfer-Encoding: 8bit',
    ];
    if ($replyTo !== null) {
        $headers[] = 'Reply-To: ' . $replyTo;
    }
    return mail($to, encodeHeader(oneLine($subject)), $body, implode("\r\n", $headers));
}

function resultsFileName(string $saveFile): ?string
{
    // Written out in pieces so that publishing fills in only the line at the top.
    if ($saveFile === '[' . 'FILENAME]' || $saveFile === '') {
        return null;
    }
    $name = basename(strtr($saveFile, '\\', '/'));
    $extension = strtolower(pathinfo($name, PATHINFO_EXTENSION));
    // The file is public: a script or page name would let visitors run code or plant pages.
    if (!preg_match('/^[A-Za-z0-9_-][A-Za-z0-9_.-]*\z/', $name)
        || !in_array($extension, SAFE_RESULT_EXTENSIONS, true)) {
        logProblem("results file name '$name' refused");
        return null;
    }
    return __DIR__ . '/' . $name;
}

function appendResults(string $path, array $values): void
{
    $row = fn (array $cells) => implode("\t", preg_replace('/[\x00-\x1F\x7F]/', ' ', $cells)) . "\r\n";
    $file = @fopen($path, 'c+');
    if ($file === false || !flock($file, LOCK_EX)) {
        logProblem("cannot write the results file $path: " . (error_get_last()['message'] ?? ''));
        return;
    }
    // The designer publishes the file holding a single line break.
    if (fstat($file)['size'] <= 16 && trim((string) stream_get_contents($file)) === '') {
        ftruncate($file, 0);
        rewind($file);
        fwrite($file, $row(array_merge(['Date'], array_column($values, 0))));
    }
    fseek($file, 0, SEEK_END);
    fwrite($file, $row(array_merge([date('Y-m-d H:i:s')], array_column($values, 1))));
    fflush($file);
    flock($file, LOCK_UN);
    fclose($file);
}

function thankYouPage(string $page): ?string
{
    $page = trim($page);
    return $page !== '' && preg_match('~^(https?://|[^:]*$)~i', $page) ? $page : null;
}

function handle(string $saveFile): never
{
    if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
        header('Allow: POST');
        refuse('Only POST requests are accepted.', 405);
    }
    if ((int) ($_SERVER['CONTENT_LENGTH'] ?? 0) > MAX_REQUEST_BYTES) {
        refuse('The form data is larger than 3 MB.');
    }
    $type = strtolower(trim(explode(';', (string) ($_SERVER['CONTENT_TYPE'] ?? ''))[0]));
    if ($type !== 'multipart/form-data' && $type !== 'application/x-www-form-urlencoded') {
        refuse('The form data could not be read.');
    }
    $request = new Request($type === 'multipart/form-data');
    $form = readDescription(descriptionPath($request->get('_form')));

    $recipient = null;
    $values = collectValues($form, $request, $recipient);
    $owners = array_filter(array_map('trim', explode(',', $form['mailTo'])), fn ($a) => $a !== '');
    $to = $recipient !== null ? [$recipient] : $owners;
    if ($to === [] || count(array_filter($to, 'isEmail')) !== count($to)) {
        logProblem('no valid results address in ' . basename($request->get('_form')));
        refuse('The form has no valid results address.');
    }
    $results = array_merge($values, $form['hidden']);
    $text = resultsText($results);
    $visitor = $form['emailBox'] === null ? '' : trim((string) $request->get($form['emailBox']));
    $visitor = isEmail($visitor) ? $visitor : null;

    $resultsFile = resultsFileName($saveFile);
    if ($resultsFile !== null) {
        appendResults($resultsFile, $results);
    }
    if (!sendMail(implode(', ', $to), $form['subject'], $text, $visitor)) {
        logProblem('mail() failed');
        refuse('The form could not be sent. Please try again later.');
    }
    if ($form['emailUser'] && $visitor !== null) {
        $copy = $form['autoResponse'] === ''
            ? $text : $text . "\r\n" . bodyText($form['autoResponse']) . "\r\n";
        if (!sendMail($visitor, $form['subject'], $copy, null)) {
            logProblem('mail() failed for the copy to the visitor');
        }
    }
    $page = thankYouPage($form['page']);
    answer($page === null ? ['result' => 'ok'] : ['result' => 'ok', 'page' => $page]);
}

try {
    handle($saveFile);
} catch (Throwable $e) {
    logProblem($e->getMessage());
    refuse('The form could not be sent. Please try again later.');
}
