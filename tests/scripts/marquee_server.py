#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for the cross-promotion script test.

"/configs" answers a catalogue of one advert with an entity tag (304 to a request that carries
it), "/videos/<adId>" that advert's video; anything else is 404. Each request goes to the log
as one JSON line; the chosen port is written to a file once the server listens.

    marquee_server.py CERT KEY VIDEO AD_ID PORT_FILE LOG_FILE
"""
import http.server
import json
import os
import ssl
import sys

CERT, KEY, VIDEO, AD_ID, PORT_FILE, LOG_FILE = sys.argv[1:7]
ETAG = '"catalogue-1"'


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = self.path.split('?', 1)[0]
        with open(LOG_FILE, 'a') as log:
            log.write(json.dumps({'path': self.path,
                                  'ifNoneMatch': self.headers.get('If-None-Match')}) + '\n')
        if path == '/configs':
            if self.headers.get('If-None-Match') == ETAG:
                return self.answer(304, b'')
            port = self.server.server_address[1]
            catalogue = {
                'dl': f'https://127.0.0.1:{port}/videos/',
                'ads': [{'adId': AD_ID, 'prob': '5', 'gName': 'Relay Rally',
                         'gId': 'com.tesselgames.relayrally', 'strSuff': 'relayrally'}],
            }
            return self.answer(200, json.dumps(catalogue).encode(), 'application/json')
        if path == '/videos/' + AD_ID:
            with open(VIDEO, 'rb') as f:
                return self.answer(200, f.read(), 'video/mp4')
        self.answer(404, b'not here')

    def answer(self, status, body, kind='text/plain'):
        self.send_response(status)
        if status != 304:
            self.send_header('ETag', ETAG)
            self.send_header('Content-Type', kind)
            self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass  # the JSON lines are the log


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(PORT_FILE + '.part', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(PORT_FILE + '.part', PORT_FILE)
server.serve_forever()
