-- Device groups edited by the console's group editor, and the lists they draw on: players of
-- this machine (server_id -1) and of other servers, servers (type 10: player servers), alarm
-- channels and event types. InnoDB throughout: a group's member rows are replaced in one
-- transaction.
CREATE TABLE IF NOT EXISTS `groups` (
    group_id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    name VARCHAR(128) NOT NULL,
    pinyin VARCHAR(128) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS group_player (
    group_id INT NOT NULL,
    player_id INT NOT NULL,
    server_id INT NOT NULL DEFAULT -1,
    order_id INT NULL,
    KEY (group_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS group_camera (
    group_id INT NOT NULL,
    camera_id INT NOT NULL,
    order_id INT NULL,
    KEY (group_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS group_led (
    group_id INT NOT NULL,
    led_id INT NOT NULL,
    order_id INT NULL,
    KEY (group_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS group_alertchannel (
    group_id INT NOT NULL,
    alertchannel_id INT NOT NULL,
    KEY (group_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS ws_group (
    group_id INT NOT NULL,
    ws_id INT NOT NULL,
    KEY (group_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS info_player (
    player_id INT NOT NULL,
    server_id INT NOT NULL DEFAULT -1,
    name VARCHAR(128) NULL,
    ip VARCHAR(64) NULL,
    status INT NOT NULL DEFAULT 0,
    PRIMARY KEY (server_id, player_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS info_alertchannel (
    alertchannel_id INT NOT NULL PRIMARY KEY,
    alert_id INT NOT NULL,
    alert_name VARCHAR(128) NULL,
    alert_channel INT NOT NULL,
    name VARCHAR(128) NULL,
    comment VARCHAR(255) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS set_server (
    id INT NOT NULL PRIMARY KEY,
    ip VARCHAR(64) NULL,
    port INT NOT NULL DEFAULT 0,
    comment VARCHAR(255) NULL,
    name VARCHAR(128) NULL,
    type INT NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS type_event (
    eventtype_id INT NOT NULL PRIMARY KEY,
    event_code VARCHAR(64) NULL,
    event_name VARCHAR(128) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
