-- Log tables of the talkback log database. Columns stand in the order the console reads them
-- (the user log is read with "select *", so its order is part of the format).
CREATE TABLE IF NOT EXISTS talklog_bak (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    begin_time VARCHAR(32) NULL,
    end_time VARCHAR(32) NULL,
    callerId INT NULL,
    calledId INT NULL,
    callerName VARCHAR(128) NULL,
    calledName VARCHAR(128) NULL,
    type VARCHAR(16) NULL,
    source_name VARCHAR(255) NULL,
    recordfile VARCHAR(512) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS terminallog (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    date VARCHAR(32) NULL,
    terminalId INT NULL,
    name VARCHAR(128) NULL,
    type VARCHAR(16) NULL,
    ip VARCHAR(64) NULL,
    action VARCHAR(255) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS userlog (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    name VARCHAR(128) NULL,
    ip VARCHAR(64) NULL,
    date VARCHAR(32) NULL,
    content VARCHAR(512) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
