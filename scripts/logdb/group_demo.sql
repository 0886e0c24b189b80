-- Demo device groups: players of this machine and of two more servers, alarm channels, events.
DELETE FROM `groups`;
DELETE FROM group_player;
DELETE FROM group_camera;
DELETE FROM group_led;
DELETE FROM group_alertchannel;
DELETE FROM ws_group;
DELETE FROM info_player;
DELETE FROM info_alertchannel;
DELETE FROM set_server;
DELETE FROM type_event;
INSERT INTO set_server (id, ip, port, comment, name, type) VALUES
 (1, '192.168.20.2', 8000, 'north building', '北楼服务器', 10),
 (2, '192.168.30.2', 8000, 'south building', 'South server', 10);
INSERT INTO info_player (player_id, server_id, name, ip, status)
SELECT 1000 + seq, -1, CONCAT('Terminal ', 1000 + seq), CONCAT('192.168.10.', 100 + seq), seq % 4 <> 3
FROM seq_1_to_30;
INSERT INTO info_player (player_id, server_id, name, ip, status)
SELECT 2000 + seq, 1, CONCAT('North ', seq), CONCAT('192.168.20.', 100 + seq), 1 FROM seq_1_to_8;
INSERT INTO info_player (player_id, server_id, name, ip, status)
SELECT 3000 + seq, 2, CONCAT('South ', seq), CONCAT('192.168.30.', 100 + seq), 1 FROM seq_1_to_6;
INSERT INTO `groups` (group_id, name, pinyin) VALUES
 (1, '教学楼', 'JXL'), (2, 'Playground', 'Playground'), (3, '广播 North', 'GBNorth');
INSERT INTO group_player (group_id, player_id, server_id, order_id) VALUES
 (1, 1001, -1, 1), (1, 1002, -1, 2), (1, 1003, -1, 3), (2, 1010, -1, 1), (3, 2001, 1, 1), (3, 2002, 1, 2);
INSERT INTO group_camera (group_id, camera_id, order_id) VALUES (1, 1, 1);
INSERT INTO group_led (group_id, led_id, order_id) VALUES (1, 1, 1), (2, 2, 1);
INSERT INTO group_alertchannel (group_id, alertchannel_id) VALUES (1, 1), (1, 2);
INSERT INTO info_alertchannel (alertchannel_id, alert_id, alert_name, alert_channel, name, comment)
SELECT seq, 1 + (seq - 1) DIV 4, CONCAT('Fire panel ', 1 + (seq - 1) DIV 4), 1 + (seq - 1) MOD 4,
       CONCAT('Zone ', seq), '' FROM seq_1_to_8;
INSERT INTO type_event (eventtype_id, event_code, event_name) VALUES (1, 'F01', 'Fire'), (2, 'A01', 'Intrusion');
