-- Fixed group rows the tests read (they run this file again before each test program).
-- Players 101-104 on this machine, 201-202 on server 1, 301 on server 2; group 1 holds players
-- of two servers, cameras 99, 11 and 12 in that order (99 is in no camera list), LED 21 and
-- channels 31, 33.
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
ALTER TABLE `groups` AUTO_INCREMENT = 1;
INSERT INTO set_server (id, ip, port, comment, name, type) VALUES
 (1, '10.0.0.2', 8000, 'east wing', 'Server East', 10),
 (2, '10.0.0.3', 8000, '', 'Server West', 10),
 (3, '10.0.0.9', 9000, 'recorder', 'Recorder', 11);
INSERT INTO info_player (player_id, server_id, name, ip, status) VALUES
 (101, -1, 'Hall 1', '192.168.1.101', 1), (102, -1, 'Gate 1', '192.168.1.102', 1),
 (103, -1, '大厅', '192.168.1.103', 0), (104, -1, 'Yard', '192.168.1.104', 1),
 (201, 1, 'East A', '10.0.1.201', 1), (202, 1, 'East B', '10.0.1.202', 1),
 (301, 2, 'West A', '10.0.2.301', 1);
INSERT INTO `groups` (group_id, name, pinyin) VALUES (1, 'Teaching', 'T'), (2, '广播', 'GB'), (3, 'Empty', NULL);
INSERT INTO group_player (group_id, player_id, server_id, order_id) VALUES
 (1, 101, -1, 1), (1, 102, -1, 2), (1, 201, 1, 3), (2, 103, -1, NULL);
INSERT INTO group_camera (group_id, camera_id, order_id) VALUES (1, 99, 1), (1, 11, 2), (1, 12, 3);
INSERT INTO group_led (group_id, led_id, order_id) VALUES (1, 21, 1), (2, 22, 1);
INSERT INTO group_alertchannel (group_id, alertchannel_id) VALUES (1, 31), (1, 33);
INSERT INTO ws_group (group_id, ws_id) VALUES (1, 5), (2, 6);
INSERT INTO info_alertchannel (alertchannel_id, alert_id, alert_name, alert_channel, name, comment) VALUES
 (31, 1, 'Panel A', 1, 'Stairs', ''), (32, 1, 'Panel A', 2, 'Lift', NULL), (33, 2, 'Panel B', 3, 'Roof', 'top');
INSERT INTO type_event (eventtype_id, event_code, event_name) VALUES (1, 'E01', 'Fire');
